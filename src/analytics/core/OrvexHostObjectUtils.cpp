/*
 * Carries work from any thread to the main thread, where the live host component runs it.
 * HostObject finds or creates the scene object; adding the component runs its Awake, which
 * publishes it as the instance and records the main thread. Trigger and TriggerSync queue
 * requests, and Update takes them off one at a time. Focus, pause and quit events run the
 * registered hooks through Stop and Continue, and OnDestroy withdraws the instance so that a later
 * call can set up another.
 */
#include "analytics/core/OrvexHostObjectUtils.h"

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "analytics/core/ConcurrentQueue.h"
#include "analytics/core/OrvexFreezePreventor.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/core/OrvexRuntime.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/ThreadException.h"

namespace orvex {

namespace {

constexpr const char* kCore = OrvexLogUtils::CoreColor;


// The session hook (SetActionHook); main thread only.
std::function<bool()> g_mayRun;
std::function<void()> g_ran;

using State = HostObjectState;
State& S() { return OrvexRuntime::Get().HostObject(); }

// Rethrows to recover the error's type; anything not derived from std::exception is reported as
// "unknown exception". An exception thrown by onFail itself passes on to the caller.
void ReportFailure(const ErrorCallback& onFail, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (onFail) {
      onFail(e);
    } else {
      OrvexLogUtils::Error(e, kCore);
    }
  } catch (...) {
    const std::runtime_error unknown("unknown exception");
    if (onFail) {
      onFail(unknown);
    } else {
      OrvexLogUtils::Error(unknown, kCore);
    }
  }
}

}  // namespace

OrvexHostObjectUtils* OrvexHostObjectUtils::InstanceIfKnown() { return S().instance.load(); }

OrvexHostObjectUtils* OrvexHostObjectUtils::Instance() {
  if (auto* known = S().instance.load()) return known;
  const HostObjectId object = HostObject();
  // HostObject may just have added the component, whose Awake publishes the instance, so look
  // again before searching.
  if (auto* known = S().instance.load()) return known;
  // Components may be listed on the main thread only, so elsewhere an unpublished instance yields
  // nullptr.
  if (!IsMainThread()) return nullptr;
  auto* found = FindComponentOn<OrvexHostObjectUtils>(object);
  OrvexHostObjectUtils* expected = nullptr;
  // If another component was published in between, the failed exchange leaves it in expected, and
  // that one wins.
  if (found && !S().instance.compare_exchange_strong(expected, found)) return expected;
  return found;
}

bool OrvexHostObjectUtils::HostObjectKnown() { return S().hostObject.load() != 0; }

HostObjectId OrvexHostObjectUtils::HostObject() {
  State& s = S();
  if (const HostObjectId known = s.hostObject.load()) return known;
  if (IsMainThread()) {
    IOrvexHost& host = Host();
    HostObjectId object = host.FindObject(HostObjectName);
    if (!object) object = host.CreateObject(HostObjectName);
    if (!object) throw std::runtime_error("Orvex host object could not be created");
    OrvexBehaviour* component = FindComponentOn<OrvexHostObjectUtils>(object);
    if (!component) component = host.AddBehaviour(object, std::make_unique<OrvexHostObjectUtils>());
    if (component) host.SetBehaviourEnabled(component, true);
    // Stored last, because threads waiting below take a nonzero id as the sign that this setup is
    // done.
    s.hostObject.store(object);
    return object;
  }
  // If the main thread does not create the object in about a second, the ThreadException from Wait
  // reaches the caller.
  OrvexFreezePreventor::Wait([&s] { return s.hostObject.load() != 0; }, "Orvex GameObject Initialization", 10);
  return s.hostObject.load();
}

bool OrvexHostObjectUtils::IsMainThread() {
  State& s = S();
  std::thread::id main = s.mainThread.load();
  // A default id means no component has recorded the main thread yet, so the one known to
  // OrvexMain is used.
  if (main == std::thread::id()) {
    const auto fromMain = OrvexMain::MainThreadId();
    if (!fromMain) throw ThreadException("No Main Thread to compare");
    main = *fromMain;
    std::thread::id unset{};
    // Written only while still unset, so an id stored by Awake in the meantime is kept.
    s.mainThread.compare_exchange_strong(unset, main);
  }
  return main == std::this_thread::get_id();
}

bool OrvexHostObjectUtils::ApplicationRunning() { return S().applicationRunning.load(); }

void OrvexHostObjectUtils::Trigger(std::function<void()> action, ErrorCallback onFail) {
  try {
    // Called for its effect: without a host component no Update would empty the queue.
    HostObject();
    // Queued even when called on the main thread, so the action runs in an Update and not inside
    // this call.
    S().waitingAction.Enqueue(std::make_shared<ActionRequest>(std::move(action), std::move(onFail)));
  } catch (...) {
    ReportFailure(onFail, std::current_exception());
  }
}

bool OrvexHostObjectUtils::TriggerSync(std::function<void()> action, ErrorCallback onFail) {
  try {
    // Waiting here would block the very thread whose Update runs the queue, so the action runs
    // directly.
    if (IsMainThread()) {
      HostObject();
      action();
      return true;
    }
    HostObject();
    // The main thread hands the action's own exception to onFail before it marks the request done.
    auto threw = std::make_shared<std::atomic<bool>>(false);
    ErrorCallback mainFail = [onFail, threw](const std::exception& e) {
      threw->store(true);
      if (onFail) onFail(e);
    };
    auto request = std::make_shared<ActionRequest>(std::move(action), std::move(mainFail));
    S().waitingAction.Enqueue(request);
    // After a timeout the request stays queued and may still run, so whatever the action captures
    // must outlive this call. onFail gets the timeout now and may be called again if the action
    // later throws.
    OrvexFreezePreventor::Wait([&request] { return request->Finished(); }, "Orvex Game Object processing", 10);
    return !threw->load();
  } catch (...) {
    ReportFailure(onFail, std::current_exception());
    return false;
  }
}

void OrvexHostObjectUtils::DoRoutine(RoutineStep routine) {
  // Starting a routine is main-thread work, so it goes through the queue. The component owns the
  // routine, which therefore ends when the component is destroyed.
  Trigger([routine = std::move(routine)]() mutable {
    OrvexHostObjectUtils* owner = Instance();
    if (!owner) throw std::runtime_error("No Orvex host component");
    Host().StartRoutine(owner, std::move(routine));
  });
}

void OrvexHostObjectUtils::OnGameStop(const std::type_info& owner, int priority, std::function<void()> action) {
  try {
    HostObject();
  } catch (...) {
    // A failure to get the host object is only logged; the hook is still registered below and can
    // run once a component is live.
    OrvexLogUtils::Error(std::current_exception(), kCore);
  }
  S().gameStop.Add(owner, priority, std::move(action));
}

void OrvexHostObjectUtils::OnGameContinue(const std::type_info& owner, int priority,
                                          std::function<void()> action) {
  try {
    HostObject();
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kCore);
  }
  // The stop and continue tables are separate, so one owner may have a hook in each, but a second
  // one in the same table is ignored.
  S().gameContinue.Add(owner, priority, std::move(action));
}

std::size_t OrvexHostObjectUtils::WaitingCount() { return S().waitingAction.Count(); }

void OrvexHostObjectUtils::Awake() {
  try {
    State& s = S();
    gameStop_ = false;
    OrvexHostObjectUtils* expected = nullptr;
    s.instance.compare_exchange_strong(expected, this);  // the first live component stays the instance
    s.mainThread.store(std::this_thread::get_id());
    s.applicationRunning.store(true);
    IOrvexHost& host = Host();
    if (host.IsPlaying()) host.KeepAcrossSceneLoads(Object());
    // A duplicate component does not start the scheduler; its first Update removes it.
    if (s.instance.load() == this) OrvexThreadUtils::EnsureScheduler();
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kCore);
  }
}

void OrvexHostObjectUtils::SetActionHook(std::function<bool()> mayRun, std::function<void()> ran) {
  g_mayRun = std::move(mayRun);
  g_ran = std::move(ran);
}

std::size_t OrvexHostObjectUtils::QueuedActions() { return S().waitingAction.Count(); }

void OrvexHostObjectUtils::Update() {
  try {
    // A component that is not the instance removes itself, at once outside play mode and otherwise
    // at the end of the frame.
    if (Instance() != this) {
      IOrvexHost& host = Host();
      host.DestroyBehaviour(this, !host.IsPlaying());
      return;
    }
    // mayRun is asked only when something is queued; if it returns false, the request keeps its
    // place for a later Update.
    if (g_mayRun && !S().waitingAction.IsEmpty() && !g_mayRun()) return;
    // One request per call spreads the work over frames: five queued requests need at least five
    // updates.
    if (auto request = S().waitingAction.TryDequeue()) {
      // Called before Run, so it also happens for a request whose action fails.
      if (g_ran) g_ran();
      (*request)->Run();
    }
  } catch (...) {
    OrvexLogUtils::Error(std::current_exception(), kCore);
  }
}

void OrvexHostObjectUtils::OnApplicationFocus(bool hasFocus) {
  S().mainThread.store(std::this_thread::get_id());
  // InstanceIfKnown only reads the pointer, so an event never creates a host object as Instance
  // could.
  if (InstanceIfKnown() != this || !Host().IsPlaying()) return;
  if (!hasFocus) {
    Stop("On Game Stop");
  } else {
    Continue();
  }
}

void OrvexHostObjectUtils::OnApplicationPause(bool paused) {
  S().mainThread.store(std::this_thread::get_id());
  if (InstanceIfKnown() != this || !Host().IsPlaying()) return;
  // Losing focus and pausing can both arrive for one interruption; gameStop_ lets only the first
  // run the hooks.
  if (paused) {
    Stop("On Game Stop");
  } else {
    Continue();
  }
}

void OrvexHostObjectUtils::OnApplicationQuit() {
  S().mainThread.store(std::this_thread::get_id());
  if (InstanceIfKnown() != this) return;
  // Done before Stop so that the hooks already see ApplicationRunning() as false, and done even if
  // an earlier focus loss means Stop has nothing left to run.
  MarkQuit();
  Stop("On Game Quit");
}

void OrvexHostObjectUtils::OnDestroy() {
  State& s = S();
  OrvexHostObjectUtils* self = this;
  // Only the published instance clears the state, so destroying a duplicate leaves the live one in
  // place. Zeroing the id makes the next HostObject call on the main thread look the object up
  // again.
  if (s.instance.compare_exchange_strong(self, nullptr)) s.hostObject.store(0);
}

void OrvexHostObjectUtils::Stop(const char* line) {
  if (gameStop_) return;
  // Set before the hooks run, so a hook that leads back here does not run them twice.
  gameStop_ = true;
  OrvexLogUtils::Info(line, kCore);
  S().gameStop.Run();
}

void OrvexHostObjectUtils::Continue() {
  // Without an earlier Stop there is nothing to continue, as with the focus event of a fresh
  // start.
  if (!gameStop_) return;
  gameStop_ = false;
  OrvexLogUtils::Info("On Game Continue", kCore);
  S().gameContinue.Run();
}

void OrvexHostObjectUtils::MarkQuit() {
  S().applicationRunning.store(false);
  OrvexThreadUtils::SignalQuit();
}

// Clears the shared state only; callbacks given to SetActionHook are held outside it and stay
// installed.
void OrvexHostObjectUtils::ResetForTests() {
  State& s = S();
  s.instance.store(nullptr);
  s.hostObject.store(0);
  s.mainThread.store(std::thread::id());
  s.applicationRunning.store(false);
  s.waitingAction.Clear();
  s.gameStop.Clear();
  s.gameContinue.Clear();
}

}  // namespace orvex
