// The host component: main-thread requests, TriggerSync, stop/continue hooks and app events.
#include <atomic>
#include <mutex>
#include <vector>

#include "OrvexFixture.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/ThreadException.h"

using engine::LogLevel;
using orvex::OrvexHostObjectUtils;

namespace {
// Empty types: only their typeid is used, as the key under which a hook is registered.
struct OwnerA {};
struct OwnerB {};
}  // namespace

TEST_F(OrvexTest, HostObjectIsNamedOrvexKeptAcrossLoadsAndRunning) {
  EXPECT_FALSE(OrvexHostObjectUtils::ApplicationRunning());
  startHost();
  auto* object = engine::GameObject::find("Orvex");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->survivesSceneLoad());
  EXPECT_TRUE(OrvexHostObjectUtils::ApplicationRunning());
  EXPECT_TRUE(OrvexHostObjectUtils::IsMainThread());
  // Starts true, so the false expected below can only come from the other thread's answer.
  bool other = true;
  std::thread([&] { other = OrvexHostObjectUtils::IsMainThread(); }).join();
  EXPECT_FALSE(other);
}

// startHost() is left out on purpose: without it no thread has been recorded as the main one, and
// the question has no answer.
TEST_F(OrvexTest, NoMainThreadKnownThrows) {
  try {
    OrvexHostObjectUtils::IsMainThread();
    FAIL();
  } catch (const orvex::ThreadException& e) {
    EXPECT_STREQ(e.what(), "No Main Thread to compare");
  }
}

// The queue gives up one request per frame. With a frame count of 0 before, the three run on
// frames 1, 2 and 3; the fourth frame shows that none runs twice.
TEST_F(OrvexTest, ThreeRequestsQueuedInOneFrameRunOnThreeConsecutiveFrames) {
  startHost();
  std::vector<int64_t> ranOn;
  for (int i = 0; i < 3; ++i) OrvexHostObjectUtils::Trigger([&] { ranOn.push_back(eng().frameCount()); });
  const int64_t before = eng().frameCount();
  frames(4);
  ASSERT_EQ(ranOn.size(), 3u);
  EXPECT_EQ(ranOn[0], before + 1);
  EXPECT_EQ(ranOn[1], before + 2);
  EXPECT_EQ(ranOn[2], before + 3);
}

// The second request has no error callback, so its exception has nowhere to go, yet it must not
// hold up the queue. Three requests need three frames.
TEST_F(OrvexTest, FailingRequestGoesToItsErrorCallbackAndTheNextStillRuns) {
  startHost();
  std::string error;
  bool next = false;
  OrvexHostObjectUtils::Trigger([] { throw std::runtime_error("boom"); }, [&](const std::exception& e) { error = e.what(); });
  OrvexHostObjectUtils::Trigger([] { throw std::runtime_error("ignored"); });
  OrvexHostObjectUtils::Trigger([&] { next = true; });
  frames(3);
  EXPECT_EQ(error, "boom");
  EXPECT_TRUE(next);
}

// The waiter copies actionDone right after TriggerSync returns. Had it resumed when the action
// merely started, it could read false, because the action spends 50 ms of clock time before it
// sets the flag.
TEST_F(OrvexTest, TriggerSyncResumesOnlyAfterTheMainThreadFinishedTheAction) {
  startHost();
  std::atomic<bool> actionDone{false}, waiterSawDone{false}, returned{false}, result{false};
  auto waiter = testThread([&] {
    result = OrvexHostObjectUtils::TriggerSync([&] {
      frozenFor(0.05);  // a slow action on the main thread
      actionDone = true;
    });
    waiterSawDone = actionDone.load();
    returned = true;
  });
  // Frames have to run here, since the action is executed by the main thread's frame and not by
  // the waiter.
  ASSERT_TRUE(runUntil([&] { return returned.load(); }, 2.0));
  waiter.thread.join();
  EXPECT_TRUE(result);
  EXPECT_TRUE(waiterSawDone);

  // An action that throws: the waiter resumes after onFail has run on the main thread.
  std::atomic<bool> failSeen{false}, sawFail{false};
  // Cleared before the second thread starts; left true from the first half, it would end the next
  // runUntil before any frame had run.
  returned = false;
  auto waiter2 = testThread([&] {
    result = OrvexHostObjectUtils::TriggerSync([] { throw std::runtime_error("bad"); },
                                               [&](const std::exception&) { failSeen = true; });
    sawFail = failSeen.load();
    returned = true;
  });
  ASSERT_TRUE(runUntil([&] { return returned.load(); }, 2.0));
  waiter2.thread.join();
  EXPECT_FALSE(result);
  EXPECT_TRUE(sawFail);
}

// A timeout gives up the wait but not the request: it stays queued and runs on the next frame.
// Whatever an action captures by reference must therefore outlive the wait, as ran does here. The
// plain locals written by the waiter are read only after the join.
TEST_F(OrvexTest, TriggerSyncTimesOutToOnFailAndTheActionStillRunsLater) {
  startHost();
  std::atomic<bool> ran{false};
  std::string failure;
  double waited = 0;
  bool result = true;
  auto waiter = testThread([&] {
    const double start = sdkSeconds();
    result = OrvexHostObjectUtils::TriggerSync([&] { ran = true; }, [&](const std::exception& e) { failure = e.what(); });
    waited = sdkSecondsSince(start);
  });
  joinFrozen(waiter);  // the main thread runs no frame meanwhile
  EXPECT_FALSE(result);
  EXPECT_EQ(failure, "Orvex Game Object processing not responding");
  EXPECT_NEAR(waited, 1.01, 1e-6);  // 101 tests, 10 ms apart
  EXPECT_FALSE(ran);
  frames(1);
  EXPECT_TRUE(ran);
}

// With the object gone but the main thread still known, another thread cannot create a
// replacement. It polls until the time limit and gets a ThreadException, while the same call on
// the main thread makes the object at once.
TEST_F(OrvexTest, OffMainThreadHostObjectWaitsForTheMainThreadThenMainRecreatesIt) {
  startHost();
  engine::destroy(engine::GameObject::find("Orvex"));  // the main thread stays known
  frames(1);
  EXPECT_FALSE(OrvexHostObjectUtils::HostObjectKnown());
  std::string failure;
  double waited = 0;
  auto waiter = testThread([&] {
    const double start = sdkSeconds();
    try {
      OrvexHostObjectUtils::HostObject();
    } catch (const orvex::ThreadException& e) {
      failure = e.what();
    }
    waited = sdkSecondsSince(start);
  });
  joinFrozen(waiter);
  EXPECT_EQ(failure, "Orvex GameObject Initialization not responding");
  EXPECT_NEAR(waited, 1.01, 1e-6);
  // On the main thread now: this call recreates the object, which the two checks after it rely on.
  EXPECT_NE(OrvexHostObjectUtils::HostObject(), 0u);
  EXPECT_NE(engine::GameObject::find("Orvex"), nullptr);
  EXPECT_NE(OrvexHostObjectUtils::Instance(), nullptr);
}

// Hooks are keyed by type, and a second registration under the same type is dropped together with
// its priority. Had "A second" replaced the first at priority 1, it would show up right after B.
// Equal priorities keep the order of registration, so the three hooks at 5 run as A, throws,
// after.
TEST_F(OrvexTest, OneHookPerClassAndAscendingPriority) {
  startHost();
  std::vector<std::string> ran;
  OrvexHostObjectUtils::OnGameStop(typeid(OwnerA), 5, [&] { ran.push_back("A first"); });
  OrvexHostObjectUtils::OnGameStop(typeid(OwnerA), 1, [&] { ran.push_back("A second"); });  // ignored
  OrvexHostObjectUtils::OnGameStop(typeid(OwnerB), 0, [&] { ran.push_back("B"); });
  // int and long serve merely as two more distinct keys. This hook throws in the middle of the
  // list to show that the error is logged and the hooks after it still run.
  OrvexHostObjectUtils::OnGameStop(typeid(int), 5, [&] {
    ran.push_back("throws");
    throw std::runtime_error("hook failed");
  });
  OrvexHostObjectUtils::OnGameStop(typeid(long), 5, [&] { ran.push_back("after"); });
  OrvexHostObjectUtils::OnGameContinue(typeid(OwnerA), 3, [&] { ran.push_back("A continue"); });
  // The hooks run inside this call, so the results can be checked without a frame.
  eng().setFocus(false);
  EXPECT_EQ(ran, (std::vector<std::string>{"B", "A first", "throws", "after"}));
  EXPECT_TRUE(logged(LogLevel::Error, "hook failed"));
  eng().setFocus(true);
  EXPECT_EQ(ran.back(), "A continue");
}

// Stop and continue alternate: an event counts only if it changes the state. The numbers in each
// step are running totals after its event. Regaining focus continues the game even though the
// pause is still set (step 3), so lifting the pause in step 4 adds nothing, and the pause in step
// 5 is a new stop.
TEST_F(OrvexTest, FocusPauseAndQuitRunEachHookOncePerStop) {
  startHost();
  int stops = 0, continues = 0;
  OrvexHostObjectUtils::OnGameStop(typeid(OwnerA), 0, [&] { ++stops; });
  OrvexHostObjectUtils::OnGameContinue(typeid(OwnerA), 0, [&] { ++continues; });
  struct Step {
    std::function<void()> event;
    int stops, continues;
  } steps[] = {
      {[&] { eng().setFocus(false); }, 1, 0},  {[&] { eng().setFocus(false); }, 1, 0},
      {[&] { eng().setPause(true); }, 1, 0},   {[&] { eng().setFocus(true); }, 1, 1},
      {[&] { eng().setPause(false); }, 1, 1},  {[&] { eng().setPause(true); }, 2, 1},
      {[&] { eng().quit(); }, 2, 1},  // quitting after a stop does not stop again
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i].event();
    EXPECT_EQ(stops, steps[i].stops) << "step " << i;
    EXPECT_EQ(continues, steps[i].continues) << "step " << i;
  }
  EXPECT_TRUE(logged(LogLevel::Info, Core("On Game Stop")));
  EXPECT_TRUE(logged(LogLevel::Info, Core("On Game Continue")));
  // The quit came while the game was already stopped, so its own stop message must be missing. The
  // next test covers the quit that does write it.
  EXPECT_FALSE(logged(LogLevel::Info, "On Game Quit"));
  EXPECT_FALSE(OrvexHostObjectUtils::ApplicationRunning());
}

TEST_F(OrvexTest, QuitWhileRunningStopsOnce) {
  startHost();
  int stops = 0;
  OrvexHostObjectUtils::OnGameStop(typeid(OwnerA), 0, [&] { ++stops; });
  eng().quit();
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(logged(LogLevel::Info, Core("On Game Quit")));
}

// The extra component removes itself on its first frame, hence the single frame before the checks.
// The first instance and its place on the host object must be untouched.
TEST_F(OrvexTest, ASecondHostComponentDestroysItself) {
  startHost();
  auto* first = OrvexHostObjectUtils::Instance();
  auto* other = engine::GameObject::create("Other");
  orvex_host::EngineOrvexHost::AddBehaviourTo(other, std::make_unique<OrvexHostObjectUtils>());
  frames(1);
  EXPECT_EQ(OrvexHostObjectUtils::Instance(), first);
  EXPECT_TRUE(host_->BehavioursOn(orvex_host::EngineOrvexHost::IdOf(other)).empty());
  EXPECT_EQ(host_->BehavioursOn(OrvexHostObjectUtils::HostObject()).size(), 1u);
}

// The routine's return value decides whether it goes on: 0.0 asks for another call, nullopt ends
// it. Six frames are more than the three calls need, so a routine that ignored nullopt would count
// past 3.
TEST_F(OrvexTest, DoRoutineRunsOnTheHostComponent) {
  startHost();
  int calls = 0;
  OrvexHostObjectUtils::DoRoutine([&]() -> std::optional<double> {
    if (++calls == 3) return std::nullopt;
    return 0.0;
  });
  frames(6);
  EXPECT_EQ(calls, 3);
}
