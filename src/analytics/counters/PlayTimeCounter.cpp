/*
 * Measures foreground play time as stretches between a continue and a stop, kept in shared
 * atomics. Init zeroes the total, passes on the previous run's stored seconds and registers the
 * stop and continue hooks, which then grow the total and restart the stretch. SendTotalTime is a
 * separate path that reports a stretch directly; it moves the same startMillis, so the time it
 * takes is not added to the total.
 */
#include "analytics/counters/PlayTimeCounter.h"

#include <atomic>
#include <mutex>
#include <string>

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexInitRegistry.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/messages/DWHLog.h"
#include "analytics/messages/DwhLogCache.h"
#include "analytics/core/OrvexRuntime.h"

namespace orvex {

namespace {

constexpr const char* kColor = OrvexLogUtils::AnalyticsColor;

using State = PlayTimeState;
State& S() { return OrvexRuntime::Get().PlayTime(); }

[[maybe_unused]] const bool kResetRegistered = [] {
  testing::AddResetHook("counters.playtime", &PlayTimeCounter::ResetForTests);
  return true;
}();

}  // namespace

const bool PlayTimeCounter::Registered = OrvexInitRegistry::AddType<PlayTimeCounter>("PlayTimeCounter");

std::int64_t PlayTimeCounter::NowMillis() {
  const std::int64_t frozen = S().frozenMillis.load(std::memory_order_relaxed);
  return frozen ? frozen : OrvexTimeUtils::MonotonicMillis();
}

std::int64_t PlayTimeCounter::CurrentSessionTimeSec() { return S().totalMillis.load() / 1000; }

void PlayTimeCounter::Init() {
  State& s = S();
  s.totalMillis.store(0);
  s.startMillis.store(NowMillis());
  // Read before the stop hook is registered, so this run's first save cannot replace the previous
  // total unread. A wait that times out here leaves Init before the hooks are set.
  OrvexPlayerPrefUtils::ComputeIfPresent<std::int64_t>(TotalTimeKey, [](std::int64_t previousRun) {
    DwhLogCache::Instance().SessionLog(static_cast<std::int32_t>(previousRun), TotalTimeKey);
  });
  OrvexHostObjectUtils::OnGameStop(typeid(PlayTimeCounter), 0, &PlayTimeCounter::SaveTotalTime);
  OrvexHostObjectUtils::OnGameContinue(typeid(PlayTimeCounter), 0, &PlayTimeCounter::ContinueStretch);
}

void PlayTimeCounter::ContinueStretch() { S().startMillis.store(NowMillis()); }

void PlayTimeCounter::SaveTotalTime() {
  State& s = S();
  // Milliseconds are summed before the division: stretches of 1500 and 1700 ms make 3200 and save
  // 3, where whole seconds per stretch would give 2.
  s.totalMillis.fetch_add(NowMillis() - s.startMillis.load());
  const std::int64_t seconds = CurrentSessionTimeSec();
  OrvexPlayerPrefUtils::Save(TotalTimeKey, seconds);
  OrvexLogUtils::Info("Current session time : " + std::to_string(seconds), kColor);
}

void PlayTimeCounter::SendTotalTime() {
  State& s = S();
  std::int32_t difference = 0;
  {
    // Reading and moving the start are one step under the lock, so two concurrent calls cannot
    // report the same stretch.
    std::lock_guard lock(s.locker);
    const std::int64_t now = NowMillis();
    // With no start yet, taking now makes the difference 0 and nothing is reported.
    if (s.startMillis.load() == 0) s.startMillis.store(now);
    // On the low 32 bits of both readings, in seconds.
    difference = static_cast<std::int32_t>(static_cast<std::uint32_t>(now / 1000) -
                                           static_cast<std::uint32_t>(s.startMillis.load() / 1000));
    s.startMillis.store(now);
  }
  if (difference >= MinReportedSeconds) DWHLog::Log().SessionLog(difference, TotalTimeKey);
}

void PlayTimeCounter::FreezeClockForTests(std::chrono::milliseconds reading) { S().frozenMillis.store(reading.count()); }

void PlayTimeCounter::ResetForTests() {
  State& s = S();
  s.totalMillis.store(0);
  s.startMillis.store(0);
  s.frozenMillis.store(0);
}

}  // namespace orvex
