#pragma once
// The engine: owns every scene object and runs the frame loop. One Engine exists at a time
// (tests make one per test); Engine::instance() reaches it, like the static services of a game engine.
//
// One frame, Engine::step(dt), in this order:
//   1. pending scene load        the new scene's objects exist before anything of this frame runs
//   2. time                      frame count, scaled/unscaled/run time advance by dt
//   3. input                     pointer events reach UI elements and world colliders
//   4. Start                     components enabled since the last frame, before their first Update
//   5. Update                    enabled components of active objects, in creation order
//   6. routines                  timed routines whose wait is over
//   7. tweens and delayed calls
//   8. physics                   bodies move, contacts (enter/stay/exit, triggers, 2-D triggers)
//                                reported to components
//   9. LateUpdate
//  10. end-of-frame routines
//  11. destruction               objects destroyed during the frame are freed last, so every pass
//                                above saw a consistent world
//  12. frame-end hooks           animators and particle systems advance by this frame's time;
//                                the settings store commits this frame's writes together
// Anything added during a pass (object, routine, tween) first runs in the next pass; nothing is
// removed from a list while it is walked (entries are cleared, then swept).
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"

namespace engine {

class GameObject;
class Component;
class TweenManager;
class SceneManager;
class Input;
class EventSystem;
class Physics;
class WorldPointer;
class AnimationSystem;
class AudioSystem;

class Engine {
 public:
  struct Config {
    int screenWidth = 540;
    int screenHeight = 960;
    double fixedStep = 1.0 / 60.0;
    // Rethrow an exception that escapes a routine or hook from step() (tests); otherwise logged.
    bool rethrowErrors = false;
  };

  Engine();
  explicit Engine(Config config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& instance();
  static Engine* current();

  // Runs one frame of dt seconds of unscaled time.
  void step(double dt);
  // Runs frames at the fixed step until `seconds` of unscaled time have passed.
  void advance(double seconds);
  void runFrames(int n);
  double fixedStep() const { return config_.fixedStep; }

  TimeState& time() { return time_; }
  const Config& config() const { return config_; }
  int screenWidth() const { return config_.screenWidth; }
  int screenHeight() const { return config_.screenHeight; }
  void setScreenSize(int w, int h);
  std::thread::id mainThread() const { return mainThread_; }
  bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }
  bool isPlaying() const { return !quitting_; }

  TweenManager& tweens() { return *tweens_; }
  SceneManager& scenes() { return *scenes_; }
  Input& input() { return *input_; }
  EventSystem& eventSystem() { return *eventSystem_; }
  AudioSystem& audio() { return *audio_; }
  Physics& physics() { return *physics_; }
  AnimationSystem& animation() { return *animation_; }

  // Application events, delivered at once to every component of the active objects. While the
  // application is paused no game time passes (deltaTime is 0); unscaled time still runs.
  void setFocus(bool hasFocus);
  void setPause(bool paused);
  void quit();
  bool hasFocus() const { return focus_; }
  bool paused() const { return paused_; }
  bool quitting() const { return quitting_; }

  // Run once after every frame (settings commit, recorders).
  int addFrameEndHook(std::function<void()> hook);
  void removeFrameEndHook(int id);
  // A system stepped in the physics slot of the frame.
  void setPhysicsStep(std::function<void()> step) { physicsStep_ = std::move(step); }

  // While a build scope is open, new components wait for Awake/OnEnable until it closes, so that
  // builders (scene content, templates) can wire fields first, as serialized data would be.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
  };

  void forEachObject(const std::function<void(GameObject*)>& fn) const;
  // Whether `o` is a live object of this engine with that instance id (a freed object's address
  // may have been reused). A walk over all objects: for the rare check after something was freed.
  bool holdsObject(const GameObject* o, int32_t id) const;
  size_t objectCount() const { return objects_.size(); }
  size_t runningRoutineCount() const;

  // Reports an exception escaping game code run by the engine: logged, rethrown when configured.
  void reportError(const char* where, std::exception_ptr e);

  // --- used by GameObject, Component and the routine awaiters ---
  GameObject* newObject(std::string name);
  void componentAttached(Component* c);
  void componentAttachedActivated(Component* c);  // its object became active before it woke
  void componentEnabled(Component* c);
  void componentDisabled(Component* c);
  void markDestroy(GameObject* o);
  void markDestroy(Component* c);
  void destroyNow(GameObject* o);
  void destroyAllExceptSurvivors();
  RoutineHandle startRoutine(Component* owner, Routine routine);
  void stopRoutine(const RoutineHandle& h);
  void stopRoutinesOf(Component* owner);
  void routineSuspended(RoutineState* s);
  bool inBuildScope() const { return buildDepth_ > 0; }
  int64_t frameCount() const { return time_.frameCount; }
  bool inEndOfFramePass() const { return inEndOfFrame_; }

 private:
  void runStarts();
  void runUpdates(bool late);
  void runRoutines(bool endOfFrame);
  void resume(RoutineState* s);
  void finishRoutine(RoutineState* s);
  void sweepDestroyed();
  void openBuild() { ++buildDepth_; }
  void closeBuild();
  void awakeComponent(Component* c);
  // An application event (focus, pause, quit) for every awoken component of the active objects.
  void deliverApplicationEvent(const char* where, const std::function<void(Component*)>& call);
  void destroyComponentHooks(Component* c);

  Config config_;
  TimeState time_;
  std::thread::id mainThread_;
  bool focus_ = true, paused_ = false, quitting_ = false;
  bool tearingDown_ = false;  // the destructor frees everything

  std::vector<std::unique_ptr<GameObject>> objects_;
  uint64_t nextOrder_ = 1;
  // Components that have an Update (or a LateUpdate), in creation order. Disabling one clears
  // its slot, swept before the next pass; enabled ones wait in `pending` until then.
  struct UpdateList {
    std::vector<Component*> list;
    std::vector<Component*> pending;
    bool dirty = false;
    void merge();
    void remove(Component* c);
  };
  UpdateList updates_, lateUpdates_;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Component*> deferredAwake_;
  int buildDepth_ = 0;
  bool destroyQueued_ = false;
  std::vector<Component*> componentsToDestroy_;

  std::vector<std::shared_ptr<RoutineState>> routines_;
  std::vector<std::shared_ptr<RoutineState>> newRoutines_;
  uint64_t nextRoutineId_ = 1;
  bool inEndOfFrame_ = false;

  std::vector<std::pair<int, std::function<void()>>> frameEndHooks_;
  int nextHookId_ = 1;
  std::function<void()> physicsStep_;

  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<EventSystem> eventSystem_;
  std::unique_ptr<WorldPointer> worldPointer_;
  std::unique_ptr<AudioSystem> audio_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<AnimationSystem> animation_;
};

}  // namespace engine
