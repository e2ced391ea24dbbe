#include "engine/core/WallClock.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <optional>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Duration = std::chrono::system_clock::duration;

// Offset from the system clock in system-clock ticks; atomic so worker threads read it safely.
std::atomic<Duration::rep> g_offset{0};

constexpr std::chrono::seconds kMaxOffset{200LL * 366 * 24 * 3600};

// Days from 1970-01-01 to the given civil date, proleptic Gregorian (H. Hinnant's algorithm).
constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t kDaysToYearOne = daysFromCivil(1, 1, 1);

// The civil date of a day count from 1970-01-01 (the inverse of daysFromCivil).
void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
}

// mktime of a local date and time that may lie outside its ranges (mday 32, ...); the time zone
// decides whether daylight saving applies.
std::optional<WallClock::TimePoint> fromLocal(std::tm tm) {
  tm.tm_isdst = -1;
  errno = 0;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
  return std::chrono::system_clock::from_time_t(t);
}

bool isLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Reads `count` digits of s starting at pos; false when any of them is not a digit.
bool readDigits(const std::string& s, size_t pos, size_t count, int& out) {
  out = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

std::string quoted(const std::string& text) {
  constexpr size_t kMax = 80;  // outside input: keep the log line short
  return "\"" + (text.size() > kMax ? text.substr(0, kMax) + "..." : text) + "\"";
}

bool storeOffset(Duration offset) {
  if (offset > kMaxOffset || offset < -kMaxOffset) return false;
  g_offset.store(offset.count(), std::memory_order_relaxed);
  return true;
}

}  // namespace

WallClock::TimePoint WallClock::now() {
  return std::chrono::system_clock::now() + Duration(g_offset.load(std::memory_order_relaxed));
}

bool WallClock::setLocalNow(const std::string& iso) {
  // Exactly "YYYY-MM-DDTHH:MM:SS".
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  bool ok = iso.size() == 19 && iso[4] == '-' && iso[7] == '-' && iso[10] == 'T' && iso[13] == ':' &&
            iso[16] == ':' && readDigits(iso, 0, 4, y) && readDigits(iso, 5, 2, mo) &&
            readDigits(iso, 8, 2, d) && readDigits(iso, 11, 2, h) && readDigits(iso, 14, 2, mi) &&
            readDigits(iso, 17, 2, s);
  ok = ok && y >= 1970 && y <= 2199 && mo >= 1 && mo <= 12 && d >= 1 && d <= daysInMonth(y, mo) &&
       h <= 23 && mi <= 59 && s <= 59;
  if (!ok) {
    Log::error("WallClock: cannot read local time " + quoted(iso) + " (expected 2026-12-22T08:00:00)");
    return false;
  }
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;  // let the time zone decide whether daylight saving applies
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) || !storeOffset(std::chrono::system_clock::from_time_t(t) -
                                                         std::chrono::system_clock::now())) {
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
    const int64_t unitSeconds = unit == 's' ? 1 : unit == 'm' ? 60 : unit == 'h' ? 3600 : unit == 'd' ? 86400 : 0;
    int64_t count = -1;
    const char* first = command.data() + 1;
    const char* last = command.data() + command.size() - 1;
    const auto [end, ec] = std::from_chars(first, last, count);
    if (unitSeconds == 0 || ec != std::errc() || end != last || last - first > 9 || count < 0) {
      Log::error("WallClock: cannot read clock step " + quoted(command) + " (expected +30s, +5m, +2h or +1d)");
      return false;
    }
    return advance(std::chrono::seconds(count * unitSeconds));
  }
  return setLocalNow(command);
}

void WallClock::reset() { g_offset.store(0, std::memory_order_relaxed); }

std::tm WallClock::localTime(TimePoint t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm;
}

std::tm WallClock::localNow() { return localTime(now()); }

int64_t WallClock::minutesSinceYearOne(const std::tm& local) {
  const int64_t days = daysFromCivil(int64_t{local.tm_year} + 1900, static_cast<unsigned>(local.tm_mon + 1),
                                     static_cast<unsigned>(local.tm_mday)) -
                       kDaysToYearOne;
  return days * 1440 + int64_t{local.tm_hour} * 60 + local.tm_min;
}

int64_t WallClock::localMinutesSinceYearOne() { return minutesSinceYearOne(localNow()); }

WallClock::TimePoint WallClock::addLocalDays(TimePoint t, int days) {
  std::tm tm = localTime(t);
  tm.tm_mday += days;  // mktime carries into months and years
  const auto sub = t - std::chrono::time_point_cast<std::chrono::seconds>(t);
  return fromLocal(tm).value_or(t + std::chrono::hours(24) * days) + sub;
}

WallClock::TimePoint WallClock::localDayAt(TimePoint t, int days, int hour, int minute) {
  std::tm tm = localTime(t);
  tm.tm_mday += days;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = 0;
  return fromLocal(tm).value_or(t + std::chrono::hours(24) * days);
}

int64_t WallClock::minutesSinceLocalStamp(int64_t stamp) {
  const int64_t nowLocal = localMinutesSinceYearOne();
  constexpr int64_t kLast = (daysFromCivil(10000, 1, 1) - kDaysToYearOne) * 1440;
  if (stamp < 0 || stamp >= kLast) return nowLocal - stamp;
  int64_t y = 0;
  unsigned m = 0, d = 0;
  civilFromDays(stamp / 1440 + kDaysToYearOne, y, m, d);
  std::tm tm{};
  tm.tm_year = static_cast<int>(y - 1900);
  tm.tm_mon = static_cast<int>(m) - 1;
  tm.tm_mday = static_cast<int>(d);
  tm.tm_hour = static_cast<int>(stamp % 1440 / 60);
  tm.tm_min = static_cast<int>(stamp % 60);
  const std::optional<TimePoint> then = fromLocal(tm);
  if (!then) return nowLocal - stamp;
  return std::chrono::floor<std::chrono::minutes>(now() - *then).count();
}

}  // namespace engine
