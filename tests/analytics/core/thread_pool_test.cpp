// The worker pool and the scheduler, on real threads with the real frame loop, in virtual time.
#include <atomic>
#include <mutex>

#include "OrvexFixture.h"
#include "analytics/core/OrvexFreezePreventor.h"
#include "analytics/core/OrvexThreadUtils.h"

using orvex::OrvexThreadUtils;

// Drives the static pool in OrvexThreadUtils through growth, shrinking, a failing job, repeated
// schedules and shutdown. Each test calls startHost first, because the scheduler starts with the
// host component, then submits work and runs frames until an atomic or a pool count shows the
// result. Jobs capture the test's locals by reference, so a test whose jobs may still be running
// joins the SDK threads before those locals go away.
TEST_F(OrvexTest, FirstJobGetsAWorkerAtTheFirstSchedulerTick) {
  startHost();
  EXPECT_TRUE(OrvexThreadUtils::SchedulerRunning());  // started with the host component
  EXPECT_EQ(OrvexThreadUtils::PoolSize(), 0);
  std::atomic<bool> ran{false};
  // With no worker yet, the job waits for the scheduler. The 0.5 s limit is shorter than the
  // 1-second tick, so the first tick has to come right after the start.
  auto job = OrvexThreadUtils::Execute([&] { ran = true; });
  ASSERT_TRUE(runUntil([&] { return job->IsDone(); }, 0.5));
  EXPECT_TRUE(ran);
  EXPECT_EQ(job->Exception(), nullptr);
  EXPECT_EQ(OrvexThreadUtils::PoolSize(), 1);
}

TEST_F(OrvexTest, NewWorkerOnlyAtTheFirstTickMoreThanTwoSecondsAfterTheBusyWorkerLastResponded) {
  startHost();
  const double origin = sdkSeconds();
  std::atomic<bool> release{false};
  // Times are measured from origin and cannot be negative, so -1 means the job has not run yet.
  std::atomic<double> blockedAt{-1}, secondAt{-1};
  OrvexThreadUtils::Execute([&] {
    blockedAt = sdkSecondsSince(origin);
    // Short sleeps keep the worker busy while letting it leave soon after release or quit.
    while (!release && OrvexThreadUtils::SleepUnlessQuit(std::chrono::milliseconds(5))) {
    }
  });
  ASSERT_TRUE(runUntil([&] { return blockedAt >= 0; }, 1.0));
  // The only worker is held, so this job needs a second one. If the first blocks at 0.01 s, the
  // tick at 2 s is only 1.99 s later and the tick at 3 s adds the worker, a gap of about 2.99 s.
  OrvexThreadUtils::Execute([&] { secondAt = sdkSecondsSince(origin); });
  ASSERT_TRUE(runUntil([&] { return secondAt >= 0; }, 4.0));
  EXPECT_EQ(OrvexThreadUtils::PoolSize(), 2);
  release = true;
  joinSdk();
  const double gap = secondAt - blockedAt;
  EXPECT_GT(gap, 2.0);
  EXPECT_LT(gap, 3.1);  // the first 1-second tick after the 2 s
}

TEST_F(OrvexTest, PoolShrinksBackToFourIdleWorkers) {
  startHost();
  for (int i = 0; i < 6; ++i) OrvexThreadUtils::CreateNewThread();
  ASSERT_TRUE(runUntil([] { return OrvexThreadUtils::PoolSize() == 4 && OrvexThreadUtils::IdleWorkers() == 4; }, 2.0));
  // A little more time shows that the count settles at four and does not merely pass through it.
  passTime(0.1);
  EXPECT_EQ(OrvexThreadUtils::PoolSize(), 4);
}

TEST_F(OrvexTest, FailingJobKeepsItsExceptionAndIsLogged) {
  startHost();
  auto job = OrvexThreadUtils::Execute([] { throw std::runtime_error("job failed"); });
  ASSERT_TRUE(runUntil([&] { return job->IsDone(); }, 1.0));
  // This must be an ASSERT, since rethrowing a null exception_ptr is undefined.
  ASSERT_NE(job->Exception(), nullptr);
  EXPECT_THROW(std::rethrow_exception(job->Exception()), std::runtime_error);
  EXPECT_TRUE(logged(engine::LogLevel::Error, "job failed"));
}

TEST_F(OrvexTest, ScheduledActionNeverOverlapsAndWaitsForItsInterval) {
  startHost();
  for (int i = 0; i < 2; ++i) OrvexThreadUtils::CreateNewThread();  // the two schedules run side by side
  std::atomic<int> longRuns{0}, longActive{0}, longMaxActive{0}, slowRuns{0};
  auto longJob = [&] {
    const int active = ++longActive;
    int seen = longMaxActive.load();
    // A failed exchange reloads seen, so the loop ends once the stored maximum is at least active,
    // whichever thread stored it.
    while (active > seen && !longMaxActive.compare_exchange_weak(seen, active)) {
    }
    // Counted before the sleep, so a run that is still sleeping at the join is included.
    ++longRuns;
    OrvexThreadUtils::SleepUnlessQuit(std::chrono::milliseconds(1200));
    --longActive;
  };
  OrvexThreadUtils::Schedule({nullptr, "long"}, longJob, std::chrono::milliseconds(100));
  OrvexThreadUtils::Schedule({nullptr, "slow"}, [&] { ++slowRuns; }, std::chrono::milliseconds(1500));
  // Adding 100 makes a wrongly accepted second action show up in slowRuns, which must end at 2.
  OrvexThreadUtils::Schedule({nullptr, "slow"}, [&] { slowRuns += 100; }, std::chrono::milliseconds(1500));  // same key
  EXPECT_EQ(OrvexThreadUtils::ScheduleCount(), 2u);
  // Ticks at about 0, 1 and 2 s: "long" runs at 0 and, being busy at 1, again at 2; "slow" at 0 and 2.
  passTime(2.6);
  joinSdk();  // the second "long" run is still sleeping
  EXPECT_EQ(longMaxActive.load(), 1);
  EXPECT_EQ(longRuns.load(), 2);
  EXPECT_EQ(slowRuns.load(), 2);
}

TEST_F(OrvexTest, AfterQuitEverySdkThreadLeavesWithinOneSecond) {
  startHost();
  for (int i = 0; i < 3; ++i) OrvexThreadUtils::CreateNewThread();
  std::atomic<bool> waiting{false};
  OrvexThreadUtils::Execute([&] {  // a job stuck waiting for the main thread
    waiting = true;
    orvex::OrvexFreezePreventor::Wait([] { return false; }, "never", 10);
  });
  OrvexThreadUtils::StartDedicatedThread([] {
    while (OrvexThreadUtils::SleepUnlessQuit(std::chrono::milliseconds(500))) {
    }
  });
  // Quitting before the job has started would not test a worker that is held in a wait.
  ASSERT_TRUE(runUntil([&] { return waiting.load(); }, 1.0));
  const auto start = Clock::now();
  eng().quit();
  EXPECT_TRUE(OrvexThreadUtils::JoinAll(std::chrono::milliseconds(1000)));
  EXPECT_LT(SecondsSince(start), 1.0);
  EXPECT_EQ(OrvexThreadUtils::PoolSize(), 0);
}
