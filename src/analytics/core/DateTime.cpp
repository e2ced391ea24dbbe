/*
 * Turns instants into calendar fields and ISO 8601 text, and back. Both directions go through a
 * count of days since 1970-01-01: FromCivil builds ticks from it, Fields takes ticks apart again,
 * and Date, DayNumber and ToIso8601 start from Fields. The stored ticks count from the UTC epoch
 * whatever the kind, which only decides the offset applied, so changing the view moves no instant.
 * Local offsets are looked up for the instant concerned, not for today.
 */
#include "analytics/core/DateTime.h"

#include <cstdio>
#include <ctime>

#include "analytics/core/OrvexTimeUtils.h"

namespace orvex {

namespace {

// Rounds down where C++ division truncates toward zero, so instants before 1970 land in the right
// second and day: -1 / 10 gives -1, not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years start in March here, so January and February count to the year before and a leap day
  // comes last.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 era is 4 and doe is 135080, and 4 * 146097 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years: day 0 gives back 1970-01-01.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2));
}

// The device zone's offset from UTC at a UTC instant, in seconds.
int LocalOffsetAt(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // An instant the C library cannot convert is treated as having no offset.
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

// Takes exactly count digits, with no sign or space, and writes out only on success.
bool Digits(std::string_view s, size_t pos, size_t count, int& out) {
  if (pos + count > s.size()) return false;
  int v = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  out = v;
  return true;
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t subSecondTicks, Kind kind) {
  const std::int64_t civilSeconds =
      DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86'400 + hour * 3600 +
      minute * 60 + second;
  std::int64_t unixSeconds = civilSeconds;
  if (kind == Kind::Local) {
    // Two rounds find the offset that is in force at the resulting instant (around DST changes).
    const std::int64_t guess = civilSeconds - LocalOffsetAt(civilSeconds);
    // Example: a zone goes from +1 h to +2 h at 01:00 UTC. For 01:30 local that day the first
    // lookup reads +2 h and guesses 23:30 UTC the day before; there the offset is +1 h, so the
    // result is 00:30 UTC.
    unixSeconds = civilSeconds - LocalOffsetAt(guess);
  }
  return DateTime(unixSeconds * TicksPerSecond + subSecondTicks, kind);
}

DateTime DateTime::Now() { return UtcNow().ToLocal(); }

DateTime DateTime::UtcNow() { return DateTime(OrvexTimeUtils::CurrentTimeTicks(), Kind::Utc); }

DateTime DateTime::Today() { return Now().Date(); }

std::int64_t DateTime::UnixMillis() const { return FloorDiv(ticks_, 10'000); }

std::int64_t DateTime::UnixSeconds() const { return FloorDiv(ticks_, TicksPerSecond); }

int DateTime::UtcOffsetSeconds() const { return kind_ == Kind::Utc ? 0 : LocalOffsetAt(UnixSeconds()); }

DateTime::CivilFields DateTime::Fields() const {
  // Once shifted by the offset, the ticks can be split with plain UTC arithmetic.
  const std::int64_t viewTicks = ticks_ + static_cast<std::int64_t>(UtcOffsetSeconds()) * TicksPerSecond;
  const std::int64_t days = FloorDiv(viewTicks, TicksPerDay);
  // Because days is rounded down, this is not negative even before 1970: tick -1 in UTC is day -1
  // at 23:59:59 plus 9,999,999 ticks.
  const std::int64_t inDay = viewTicks - days * TicksPerDay;
  CivilFields f{};
  CivilFromDays(days, f.year, f.month, f.day);
  const std::int64_t secs = inDay / TicksPerSecond;
  f.hour = static_cast<int>(secs / 3600);
  f.minute = static_cast<int>(secs / 60 % 60);
  f.second = static_cast<int>(secs % 60);
  f.subSecondTicks = inDay % TicksPerSecond;
  return f;
}

// Works on the calendar date, not elapsed time, so 23:59 and 00:01 the next day are one apart.
std::int64_t DateTime::DayNumber() const {
  const CivilFields f = Fields();
  return DaysFromCivil(f.year, static_cast<unsigned>(f.month), static_cast<unsigned>(f.day));
}

// Rebuilds midnight from the date instead of subtracting the time of day, because the offset at
// midnight may differ on a DST change day.
DateTime DateTime::Date() const {
  const CivilFields f = Fields();
  return FromCivil(f.year, f.month, f.day, 0, 0, 0, 0, kind_);
}

std::string DateTime::ToIso8601() const {
  const CivilFields f = Fields();
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
                        f.second);
  std::string out(buf, static_cast<size_t>(n));
  if (f.subSecondTicks != 0) {
    // The leading zeros keep the place value: 50 ticks print as 0000050 and are trimmed to 000005.
    std::snprintf(buf, sizeof buf, "%07lld", static_cast<long long>(f.subSecondTicks));
    std::string fraction(buf);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    out += '.';
    out += fraction;
  }
  if (kind_ == Kind::Utc) {
    out += 'Z';
  } else {
    int offset = UtcOffsetSeconds();
    // Read before the offset is made positive; otherwise -1800 s would print as +00:30.
    const char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", sign, offset / 3600, offset / 60 % 60);
    out += buf;
  }
  return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
  int year, month, day, hour, minute, second;
  // The size test comes before s[4] and the later separators are indexed; Digits checks its own
  // range.
  if (!Digits(s, 0, 4, year) || s.size() < 19 || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
      !Digits(s, 8, 2, day) || s[10] != 'T' || !Digits(s, 11, 2, hour) || s[13] != ':' ||
      !Digits(s, 14, 2, minute) || s[16] != ':' || !Digits(s, 17, 2, second)) {
    return std::nullopt;
  }
  static constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked before it indexes the table. A leap second (:60) is refused.
  if (month < 1 || month > 12 || day < 1 || day > kDaysInMonth[month - 1] || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  size_t pos = 19;
  std::int64_t fraction = 0;
  if (pos < s.size() && s[pos] == '.') {
    ++pos;
    int digits = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
      // Further digits are skipped, since a tick is the seventh decimal place.
      if (digits < 7) {
        fraction = fraction * 10 + (s[pos] - '0');
        ++digits;
      }
      ++pos;
    }
    if (digits == 0) return std::nullopt;
    // Scales a short fraction to ticks: .5 becomes 5,000,000.
    for (; digits < 7; ++digits) fraction *= 10;
  }
  if (pos == s.size()) return FromCivil(year, month, day, hour, minute, second, fraction, Kind::Local);
  if (s[pos] == 'Z' && pos + 1 == s.size()) return FromCivil(year, month, day, hour, minute, second, fraction, Kind::Utc);
  int offH, offM;
  if ((s[pos] == '+' || s[pos] == '-') && pos + 6 == s.size() && Digits(s, pos + 1, 2, offH) && s[pos + 3] == ':' &&
      Digits(s, pos + 4, 2, offM) && offH <= 23 && offM <= 59) {
    const int offset = (s[pos] == '-' ? -1 : 1) * (offH * 3600 + offM * 60);
    const DateTime asUtc = FromCivil(year, month, day, hour, minute, second, fraction, Kind::Utc);
    // Local time is UTC plus the offset, so it is subtracted: 08:00+01:00 is 07:00 UTC. The
    // written offset itself is not kept.
    return DateTime(asUtc.ticks_ - static_cast<std::int64_t>(offset) * TicksPerSecond, Kind::Local);
  }
  return std::nullopt;
}

}  // namespace orvex
