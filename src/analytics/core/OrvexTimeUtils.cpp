/*
 * Wall-clock readings all derive from CurrentTimeTicks, so the host's clock governs them together,
 * with the system clock used while no host is installed. Monotonic readings derive from NanoTime
 * and do not follow the host's clock.
 */
#include "analytics/core/OrvexTimeUtils.h"

#include <chrono>

#include "analytics/core/OrvexClock.h"
#include "analytics/core/OrvexHost.h"
#include "calendar/Iso8601.h"

namespace orvex {

std::int64_t OrvexTimeUtils::CurrentTimeTicks() {
  IOrvexHost* host = TryHost();
  const auto now = host ? host->Now() : std::chrono::system_clock::now();
  // The cast drops any fraction of a tick: 1.5 ms gives 15,000 ticks.
  return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
             now.time_since_epoch())
      .count();
}

std::int64_t OrvexTimeUtils::CurrentTimeMillis() { return DateTime::FromUnixTicks(CurrentTimeTicks(), DateTime::Kind::Utc).UnixMillis(); }

std::int64_t OrvexTimeUtils::CurrentTimeSec() { return DateTime::FromUnixTicks(CurrentTimeTicks(), DateTime::Kind::Utc).UnixSeconds(); }

std::int64_t OrvexTimeUtils::NanoTime() { return Clock().NanoTime(); }

// Integer division drops the rest: 2,999,999 ns gives 2.
std::int64_t OrvexTimeUtils::MonotonicMillis() { return NanoTime() / 1'000'000; }

std::string OrvexTimeUtils::DateToString(const DateTime& date) {
  return calendar::formatIsoDate(date::year(date.Year()) / date.Month() / date.Day());
}

}  // namespace orvex
