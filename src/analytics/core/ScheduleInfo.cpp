/*
 * Decides when a periodic job is due and queues it, guarding the last job's handle with a mutex.
 */
#include "analytics/core/ScheduleInfo.h"

#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/OrvexTimeUtils.h"

namespace orvex {

std::shared_ptr<ActionWarp> ScheduleInfo::GetActionWarp() const {
  std::lock_guard lock(warpMutex_);
  return actionWarp_;
}

bool ScheduleInfo::CanInvoke() const {
  const auto last = GetActionWarp();
  if (!last) return true;
  if (!last->IsDone()) return false;
  // With a 1000 ms interval the job is due again from 950 ms after it was queued.
  return OrvexTimeUtils::MonotonicMillis() - InvokeTimeMillisSec() >= timeSpanMs_.load() - TickSlackMillis;
}

void ScheduleInfo::Trigger() {
  invokeTimeMs_.store(OrvexTimeUtils::MonotonicMillis());
  auto warp = OrvexThreadUtils::Execute(Action);
  std::lock_guard lock(warpMutex_);
  actionWarp_ = std::move(warp);
}

}  // namespace orvex
