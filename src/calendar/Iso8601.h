#pragma once
// The ISO 8601 date-time texts of the game and the analytics SDK, read and written with the date
// library: "2026-12-22T08:00:00", optionally with a fraction of a second (".5", up to seven digits,
// 100 ns) and a zone ("Z" or "+01:00"/"-05:30"). Any thread.
#include <date/date.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace calendar {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;  // 100 ns

struct IsoZone {
  enum class Kind { None, Utc, Offset };
  Kind kind = Kind::None;
  std::chrono::minutes offset{0};  // for Offset: local time minus UTC
};

struct IsoTime {
  date::local_time<Ticks> time;  // the calendar date and time as written
  IsoZone zone;
};

enum class IsoForm {
  Seconds,          // exactly "YYYY-MM-DDTHH:MM:SS"
  FractionAndZone,  // that, then an optional fraction, then an optional zone
};

// Reads the text in the given form: two digits for every field but the four of the year, a real
// calendar date, hours to 23, minutes and seconds to 59, offsets to 23:59. Fraction digits past the
// seventh are dropped. nullopt for anything else.
std::optional<IsoTime> parseIso8601(std::string_view text, IsoForm form);

// "YYYY-MM-DDTHH:MM:SS", the fraction when it is not zero (no trailing zeros), then the zone.
std::string formatIso8601(date::local_time<Ticks> time, IsoZone zone = {});

// "YYYY-MM-DD".
std::string formatIsoDate(date::year_month_day date);

}  // namespace calendar
