#pragma once
// Tweens: a value moved from its current value to a target over a duration, with an easing,
// a delay, loops and callbacks. Start values are taken when the tween starts (after its delay).
//
//   tween::scale(t, Vec3::one(), 0.2).ease(Ease::OutBack).onComplete([] { ... });
//   tween::to<int64_t>([&] { return shown; }, [&](int64_t v) { shown = v; }, 500, 1.0).target(this);
//   tween::delayedCall(1.5, [] { ... });           // unscaled by default
//   tween::kill(&t);                                // every tween on that target
//
// The default easing is OutQuad. A tween's first frame advances it by that frame's time, and time
// left over at the end of a loop carries into the next loop.
#include <functional>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo, Incremental };

class TweenManager;

class Tween {
 public:
  virtual ~Tween() = default;

  // The key that kill(key) and isTweening(key) find this tween by (usually what it moves).
  const void* target() const { return target_; }
  void setTarget(const void* key);
  std::shared_ptr<LifeToken> link;  // killed silently once the linked object is freed
  double duration = 0;
  double delay = 0;
  Ease easeType = Ease::OutQuad;
  int loops = 1;  // -1 loops forever
  LoopType loopType = LoopType::Restart;
  bool unscaled = false;
  std::function<void()> onStartFn, onUpdateFn, onCompleteFn;

  bool killed() const { return killed_; }
  bool started() const { return started_; }
  int completedLoops() const { return completedLoops_; }
  double elapsed() const { return position_; }
  // False for tweens that only wait (delayed calls): advancing them changes nothing on screen.
  virtual bool changesValue() const { return true; }

  // Advances by dt seconds; returns false once the tween has ended.
  bool advance(double dt);
  void kill(bool complete);

 protected:
  virtual void capture() {}
  // eased progress of this loop (0..1, may overshoot), and the loop index for incremental loops
  virtual void apply(float eased, int loopIndex) = 0;

 private:
  friend class TweenManager;
  void applyAt(double pos);
  const void* target_ = nullptr;
  TweenManager* manager_ = nullptr;  // while listed by a manager
  uint64_t seq_ = 0;                 // order of adding, kept by the manager's per-key lists
  bool indexed_ = false;             // in the manager's per-key list of target_
  double delayElapsed_ = 0;
  double position_ = 0;
  int completedLoops_ = 0;
  bool started_ = false;
  bool killed_ = false;
};

// Fluent handle returned by the tween builders.
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(std::shared_ptr<Tween> t) : t_(std::move(t)) {}
  TweenRef& ease(Ease e) { t_->easeType = e; return *this; }
  TweenRef& delay(double d) { t_->delay = d; return *this; }
  TweenRef& loops(int n, LoopType type = LoopType::Restart) { t_->loops = n; t_->loopType = type; return *this; }
  TweenRef& unscaled(bool on = true) { t_->unscaled = on; return *this; }
  TweenRef& target(const void* key) { t_->setTarget(key); return *this; }
  TweenRef& link(const Object* obj) { t_->link = obj ? obj->lifeToken() : nullptr; return *this; }
  TweenRef& onStart(std::function<void()> f) { t_->onStartFn = std::move(f); return *this; }
  TweenRef& onUpdate(std::function<void()> f) { t_->onUpdateFn = std::move(f); return *this; }
  TweenRef& onComplete(std::function<void()> f) { t_->onCompleteFn = std::move(f); return *this; }
  void kill(bool complete = false) { if (t_) t_->kill(complete); }
  bool active() const { return t_ && !t_->killed(); }
  Tween* get() const { return t_.get(); }

 private:
  std::shared_ptr<Tween> t_;
};

class TweenManager {
 public:
  TweenManager() = default;
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  TweenRef add(std::shared_ptr<Tween> t);
  // Advances every tween; tweens added during this call first run in the next one.
  void update(double scaledDt, double unscaledDt);
  // Kills every tween whose target is key; complete=true jumps them to their end first.
  int kill(const void* key, bool complete = false);
  void killAll();
  bool isTweening(const void* key) const;
  size_t count() const;
  // Tweens that the last update moved on past their delay: none means no tween changed
  // anything (also while the time scale holds them at 0, or they only wait).
  size_t advancedLastUpdate() const { return advanced_; }

 private:
  friend class Tween;
  // Every live listed tween with a key is in its key's list, in order of adding (killed ones may
  // linger until the next sweep), so killing by key costs the tweens on that key, not all tweens.
  void index(Tween* t);
  void unindex(Tween* t);
  void retarget(Tween* t, const void* key);
  // Drops killed tweens from `list` and from the per-key lists.
  void dropKilled(std::vector<std::shared_ptr<Tween>>& list);
  // dropKilled on the active list, then prunes emptied per-key lists.
  void sweep();
  // The walk over both lists, for the rare kills that are not by a plain key.
  int killByScan(const void* key, bool complete);

  std::vector<std::shared_ptr<Tween>> active_;
  std::vector<std::shared_ptr<Tween>> pending_;
  std::unordered_map<const void*, std::vector<Tween*>> byTarget_;
  uint64_t nextSeq_ = 0;
  bool updating_ = false;
  size_t advanced_ = 0;
};

class Transform;
class RectTransform;
class Image;

namespace tween {

// Through a getter and a setter; integers are rounded to the nearest value.
template <class T>
TweenRef to(std::function<T()> getter, std::function<void(T)> setter, T endValue, double duration);

TweenRef move(Transform& t, Vec3 endValue, double duration);
TweenRef localMove(Transform& t, Vec3 endValue, double duration);
TweenRef moveY(Transform& t, float endValue, double duration);
TweenRef rotate(Transform& t, Vec3 endEuler, double duration);       // shortest way, world
TweenRef localRotate(Transform& t, Vec3 endEuler, double duration);  // shortest way, local
TweenRef rotateBy(Transform& t, Vec3 eulerDelta, double duration);   // relative, local, may pass 360
TweenRef rotateQuaternion(Transform& t, Quat endValue, double duration);
TweenRef scale(Transform& t, Vec3 endValue, double duration);
TweenRef scale(Transform& t, float endValue, double duration);
TweenRef jump(Transform& t, Vec3 endValue, float jumpPower, int numJumps, double duration);
TweenRef localJump(Transform& t, Vec3 endValue, float jumpPower, int numJumps, double duration);
TweenRef path(Transform& t, std::vector<Vec3> waypoints, double duration);       // world, linear segments
TweenRef localPath(Transform& t, std::vector<Vec3> waypoints, double duration);
TweenRef anchorPos(RectTransform& rt, Vec2 endValue, double duration);
TweenRef fillAmount(Image& img, float endValue, double duration);
TweenRef color(Image& img, Color endValue, double duration);
TweenRef delayedCall(double delay, std::function<void()> callback, bool unscaled = true);

int kill(const void* key, bool complete = false);
inline int kill(const Transform& t, bool complete = false) { return kill(static_cast<const void*>(&t), complete); }
bool isTweening(const void* key);

}  // namespace tween
}  // namespace engine
