#pragma once
// The SDK's host component on the persistent scene object "Orvex": the main-thread request queue
// (one request per frame, in queue order), game stop/continue hooks and the main-thread identity.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <typeinfo>

#include "analytics/core/ActionRequest.h"
#include "analytics/core/OrvexBehaviour.h"
#include "analytics/core/OrvexHost.h"

namespace orvex {

class OrvexHostObjectUtils : public OrvexBehaviour {
 public:
  static constexpr const char* HostObjectName = "Orvex";

  // Any thread. The live host component; looked up on the host object when not yet known (off the
  // main thread this first waits for the host object, see HostObject).
  static OrvexHostObjectUtils* Instance();
  // Any thread. On the main thread: finds or creates "Orvex", adds and enables the host component when
  // missing, and remembers the object. Off it: waits up to about 1 s for the main thread to have done
  // so, else throws ThreadException "Orvex GameObject Initialization not responding".
  static HostObjectId HostObject();
  static bool HostObjectKnown();

  // Any thread. Compares with the main thread seen by the component, or OrvexMain's when the component
  // has not seen it yet; throws ThreadException "No Main Thread to compare" when neither is known.
  static bool IsMainThread();
  // Any thread. True from the host component's creation until quit.
  static bool ApplicationRunning();

  // Any thread. Runs action on the main thread at a later frame. When the host object is not there
  // (or the request cannot be queued) onFail receives the exception, or without onFail it is written
  // as an error line.
  static void Trigger(std::function<void()> action, ErrorCallback onFail = {});
  // Any thread. On the main thread runs action at once. Off it, queues the request and waits until the
  // main thread has finished it (or handed its exception to onFail); the wait gives up after about 1 s
  // with ThreadException "Orvex Game Object processing not responding", which goes to onFail or the
  // error line, never to the caller, and the request still runs later. So the action must own what it
  // uses (capture by value). Returns true when the action ran and did not throw.
  static bool TriggerSync(std::function<void()> action, ErrorCallback onFail = {});
  // Any thread. Starts routine as a timed routine on the host component (through Trigger).
  static void DoRoutine(RoutineStep routine);

  // For recording and replaying a session: `ran` is told of every queued action a frame runs, and
  // `mayRun` false keeps the next one queued, so that a replay runs them in the recorded frames.
  // Main thread; empty functions remove the hook.
  static void SetActionHook(std::function<bool()> mayRun, std::function<void()> ran);
  static std::size_t QueuedActions();

  // Any thread. Ensures a component of type T on the host object (queued to the main thread).
  template <class T>
  static void AddComponentIfNotExist() {
    Trigger([] { EnsureComponent<T>(); });
  }
  // Main thread. The T on the host object, added at once when missing.
  template <class T>
  static T* EnsureComponent() {
    const HostObjectId object = HostObject();
    if (T* found = FindComponentOn<T>(object)) return found;
    return static_cast<T*>(Host().AddBehaviour(object, std::make_unique<T>()));
  }
  // Main thread. The first T on the object, or nullptr.
  template <class T>
  static T* FindComponentOn(HostObjectId object) {
    for (OrvexBehaviour* b : Host().BehavioursOn(object))
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }

  // Any thread. Registers a hook run on the main thread when the game stops (focus lost, pause, quit)
  // or continues. Hooks run in ascending priority, in registration order within a priority. One stop
  // hook and one continue hook per owner class, whatever the priority: later ones are ignored.
  static void OnGameStop(const std::type_info& owner, int priority, std::function<void()> action);
  static void OnGameContinue(const std::type_info& owner, int priority, std::function<void()> action);

  static std::size_t WaitingCount();  // requests queued for the main thread (any thread)

  // Main thread: engine events, forwarded by the host.
  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  bool GameStopped() const { return gameStop_; }

  // Tests only: forgets the component, the host object, queued requests and every hook.
  static void ResetForTests();
  // Quit without a host event (tests, shutdown): ApplicationRunning false and the quit signal.
  static void MarkQuit();
  // The instance if one is known, never looking it up (main thread or not).
  static OrvexHostObjectUtils* InstanceIfKnown();

 private:
  void Stop(const char* line);
  void Continue();
  bool gameStop_ = false;
};

}  // namespace orvex
