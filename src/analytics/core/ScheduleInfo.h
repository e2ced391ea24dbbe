#pragma once
// One periodic job of the scheduler. The scheduler (main thread) calls CanInvoke and Trigger; the
// interval may be changed from any thread by OrvexThreadUtils::Schedule.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "analytics/core/ActionWarp.h"

namespace orvex {

class ScheduleInfo {
 public:
  ScheduleInfo(std::function<void()> action, std::chrono::milliseconds interval)
      : Action(std::move(action)), timeSpanMs_(interval.count()) {}

  const std::function<void()> Action;

  std::chrono::milliseconds TimeSpan() const { return std::chrono::milliseconds(timeSpanMs_.load()); }
  void SetTimeSpan(std::chrono::milliseconds interval) { timeSpanMs_.store(interval.count()); }
  // Monotonic milliseconds at which the last run was queued; 0 before the first.
  std::int64_t InvokeTimeMillisSec() const { return invokeTimeMs_.load(); }
  // The last job; null before the first.
  std::shared_ptr<ActionWarp> GetActionWarp() const;

  // The scheduler ticks once a second on the frame loop, so consecutive ticks can be exactly 1000 ms
  // apart, or a millisecond less; an interval counts as passed when at most this much is missing, so
  // that a 1-second schedule runs at every tick rather than every other one.
  static constexpr std::int64_t TickSlackMillis = 50;

  // True when there is no last job; false while the last job is not done; otherwise true once the
  // interval (less TickSlackMillis) has passed since the last run was queued. So one action never
  // runs twice at once.
  bool CanInvoke() const;
  // Queues a new run on the pool and makes it the last job.
  void Trigger();

 private:
  std::atomic<std::int64_t> timeSpanMs_;
  std::atomic<std::int64_t> invokeTimeMs_{0};
  mutable std::mutex warpMutex_;
  std::shared_ptr<ActionWarp> actionWarp_;
};

}  // namespace orvex
