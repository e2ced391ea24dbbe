#pragma once
// The SDK's worker pool, its one-second scheduler and the quit signal every SDK thread obeys.
//
// Pool rules (numbers are contract):
//  - Workers take jobs from ActionQueue in FIFO order. An idle worker blocks on a condition variable
//    (no busy passes); it counts as responsive, exactly as a worker that has just finished a pass.
//  - A new worker is created only by the scheduler tick, and only when a job is queued, no worker is
//    idle and no worker has completed a pass for more than 2000 ms. So the pool grows by at most one
//    worker per second, and only while jobs wait behind busy workers.
//  - A worker that finds the queue empty leaves when the pool holds more than MaxPoolSize (4) workers,
//    so the pool shrinks back to 4 idle workers.
//  - At quit (SignalQuit) idle workers leave at once, busy ones after their current job; every SDK
//    wait (SleepUnlessQuit, OrvexFreezePreventor) ends at once. JoinAll then joins every thread.
//  - Every wait and sleep goes through the SDK clock (OrvexClock.h).
#include <chrono>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analytics/core/ActionWarp.h"
#include "analytics/core/ScheduleInfo.h"

namespace orvex {

// Identity of a scheduled action: the same method on the same object is the same schedule.
struct ScheduleKey {
  const void* target = nullptr;  // the object, or null for a static function
  std::string method;            // e.g. "DWHLog::FlushWaitQueue"
  auto operator<=>(const ScheduleKey&) const = default;
};

class OrvexThreadUtils {
 public:
  static constexpr int MaxPoolSize = 4;
  static constexpr std::int64_t NewThreadAfterMillis = 2000;

  // Any thread. Queues the action for a worker and returns its job handle. Never blocks.
  static std::shared_ptr<ActionWarp> Execute(std::function<void()> action);
  // Any thread. Runs action on the pool about every interval: the next run is queued at the first
  // scheduler tick after the previous run has finished and more than interval after it was queued.
  // Scheduling a known key only changes its interval.
  static void Schedule(const ScheduleKey& key, std::function<void()> action, std::chrono::milliseconds interval);

  // Main thread (scheduler). See the pool rules above.
  static bool ShouldCreateThread();
  // Any thread. Starts one more worker; a failure is written as a warning.
  static void CreateNewThread();

  // Starts the scheduler routine on the host component unless it is running. Called when the pool is
  // first used, when the first schedule is added and when the host component is created. Any thread;
  // off the main thread it only queues the start (and does nothing before the host object exists).
  static void EnsureScheduler();
  static bool SchedulerRunning();
  // Main thread: one scheduler pass now, besides the frame loop's once-a-second tick, for a caller
  // that holds the frames back while it waits for work a tick would start (a session replay).
  // Nothing when the scheduler is not running.
  static void CheckSchedulesNow();

  // Any thread. A long-lived SDK thread outside the pool (e.g. a replay or sender loop). Its body
  // must return soon after IsQuitting() turns true (use SleepUnlessQuit for its waits); JoinAll joins it.
  static void StartDedicatedThread(std::function<void()> body);

  // The quit signal. Any thread.
  static bool IsQuitting();
  // Sleeps for the duration; returns false at once (and early) when the application quits.
  static bool SleepUnlessQuit(std::chrono::milliseconds duration);
  // Main thread, at application quit: wakes every idle worker and every SDK sleeper.
  static void SignalQuit();
  // Any thread. wake() is called by every SignalQuit, after IsQuitting() has turned true: a thread
  // that blocks on a condition of its own registers how to wake it. Listeners stay for the process.
  static void OnQuitSignal(std::function<void()> wake);
  // Joins every SDK thread that has left; waits up to timeout for the others. True when none is left.
  static bool JoinAll(std::chrono::milliseconds timeout);

  // Observers (tests, benchmarks).
  static int PoolSize();           // workers currently in ThreadPool
  static int IdleWorkers();        // workers blocked waiting for a job
  static std::size_t QueuedJobs(); // jobs in ActionQueue
  static std::size_t ScheduleCount();
  static std::int64_t LastResponseTime();  // monotonic ms of the last completed pass
  // Lock-free readings for the fake clock's settle check (OrvexFakeClock).
  static bool OnSdkThread();           // the calling thread is a worker or a dedicated SDK thread
  static int LiveThreads();            // SDK threads started and not yet finished
  // A job is queued while a worker is idle: that worker is about to take it.
  static bool JobWaitsForIdleWorker();
  // Called on an SDK thread right after it has finished (nullptr: none). One listener at a time.
  static void OnThreadEnded(std::function<void()> ended);

  // Tests only: after SignalQuit and JoinAll, forgets every job, schedule and thread.
  static void ResetForTests();
};

}  // namespace orvex
