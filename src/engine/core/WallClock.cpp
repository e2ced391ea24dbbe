#include "engine/core/WallClock.h"

#include <atomic>
#include <charconv>
#include <optional>

#include "calendar/Iso8601.h"
#include "calendar/LocalTime.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Duration = std::chrono::system_clock::duration;

// Offset from the system clock in system-clock ticks; atomic so worker threads read it safely.
std::atomic<Duration::rep> g_offset{0};

// Counted in 366-day years, so slightly over 200 calendar years. In nanosecond ticks this is about
// 6.3e18, which still fits a signed 64-bit count.
constexpr std::chrono::seconds kMaxOffset{200LL * 366 * 24 * 3600};

// Minute 0 of the stamps: 0001-01-01 00:00 local time.
constexpr date::local_days kYearOne{date::year(1) / 1 / 1};
// The first stamp past year 9999.
constexpr int64_t kLastStamp = int64_t{(date::local_days{date::year(10000) / 1 / 1} - kYearOne).count()} * 1440;

date::sys_seconds wholeSeconds(WallClock::TimePoint t) { return date::floor<std::chrono::seconds>(t); }

std::string quoted(const std::string& text) {
  constexpr size_t kMax = 80;  // outside input: keep the log line short
  return "\"" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "\"";
}

// A refused offset leaves the stored one untouched.
bool storeOffset(Duration offset) {
  if (offset > kMaxOffset || offset < -kMaxOffset) return false;
  g_offset.store(offset.count(), std::memory_order_relaxed);
  return true;
}

}  // namespace

WallClock::TimePoint WallClock::now() {
  // Relaxed order is enough because the offset is a single value that guards no other data.
  return std::chrono::system_clock::now() + Duration(g_offset.load(std::memory_order_relaxed));
}

bool WallClock::setLocalNow(const std::string& iso) {
  const std::optional<calendar::IsoTime> parsed = calendar::parseIso8601(iso, calendar::IsoForm::Seconds);
  const date::year year = parsed ? date::year_month_day(date::floor<date::days>(parsed->time)).year() : date::year(0);
  if (!parsed || year < date::year(1970) || year > date::year(2199)) {
    Log::error("WallClock: cannot read local time " + quoted(iso) + " (expected 2026-12-22T08:00:00)");
    return false;
  }
  const std::optional<date::sys_seconds> t = calendar::fromLocal(date::floor<std::chrono::seconds>(parsed->time));
  if (!t || !storeOffset(*t - std::chrono::system_clock::now())) {
    Log::error("WallClock: local time " + quoted(iso) + " is out of range");
    return false;
  }
  return true;
}

bool WallClock::advance(std::chrono::seconds delta) {
  const Duration current(g_offset.load(std::memory_order_relaxed));
  if (delta <= kMaxOffset && delta >= -kMaxOffset && storeOffset(current + delta)) return true;
  Log::error("WallClock: refusing to move the clock by " + std::to_string(delta.count()) +
             " s (at most 200 years from the system clock)");
  return false;
}

bool WallClock::applyCommand(const std::string& command) {
  if (!command.empty() && command[0] == '+') {
    const char unit = command.size() >= 3 ? command.back() : '\0';
    // A missing or unknown unit gives 0, which the check below turns into an error.
    const int64_t unitSeconds = unit == 's' ? 1 : unit == 'm' ? 60 : unit == 'h' ? 3600 : unit == 'd' ? 86400 : 0;
    int64_t count = -1;
    const char* first = command.data() + 1;
    const char* last = command.data() + command.size() - 1;
    const auto [end, ec] = std::from_chars(first, last, count);
    // Requiring end == last rejects stray characters between number and unit, as in "+5xs". The
    // sign test is needed because from_chars accepts a minus.
    if (unitSeconds == 0 || ec != std::errc() || end != last || last - first > 9 || count < 0) {
      Log::error("WallClock: cannot read clock step " + quoted(command) + " (expected +30s, +5m, +2h or +1d)");
      return false;
    }
    // "+2h" becomes 7200 s. Nine digits of days are at most about 8.64e13 s, so the product cannot
    // overflow.
    return advance(std::chrono::seconds(count * unitSeconds));
  }
  return setLocalNow(command);
}

void WallClock::reset() { g_offset.store(0, std::memory_order_relaxed); }

std::tm WallClock::localTime(TimePoint t) { return calendar::brokenDown(wholeSeconds(t)); }

std::tm WallClock::localNow() { return localTime(now()); }

int64_t WallClock::minutesSinceYearOne(const std::tm& local) {
  const date::local_days day{date::year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday};
  return int64_t{(day - kYearOne).count()} * 1440 + int64_t{local.tm_hour} * 60 + local.tm_min;
}

int64_t WallClock::localMinutesSinceYearOne() { return minutesSinceYearOne(localNow()); }

WallClock::TimePoint WallClock::addLocalDays(TimePoint t, int days) {
  const date::sys_seconds whole = wholeSeconds(t);
  const std::optional<date::sys_seconds> later = calendar::fromLocal(calendar::toLocal(whole) + date::days(days));
  return later ? TimePoint(*later) + (t - whole) : t + date::days(days);
}

WallClock::TimePoint WallClock::localDayAt(TimePoint t, int days, int hour, int minute) {
  const date::local_days day = date::floor<date::days>(calendar::toLocal(wholeSeconds(t))) + date::days(days);
  const std::optional<date::sys_seconds> at =
      calendar::fromLocal(day + std::chrono::hours(hour) + std::chrono::minutes(minute));
  return at ? TimePoint(*at) : t + date::days(days);
}

int64_t WallClock::minutesSinceLocalStamp(int64_t stamp) {
  const int64_t nowLocal = localMinutesSinceYearOne();
  if (stamp < 0 || stamp >= kLastStamp) return nowLocal - stamp;
  const std::optional<date::sys_seconds> then = calendar::fromLocal(kYearOne + std::chrono::minutes(stamp));
  if (!then) return nowLocal - stamp;
  return std::chrono::floor<std::chrono::minutes>(now() - *then).count();
}

}  // namespace engine
