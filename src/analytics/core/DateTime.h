#pragma once
// A point in time with a kind, as the SDK stores dates: an instant (100 ns ticks since
// 1970-01-01T00:00:00Z) viewed either in UTC or in the device's local time zone. Calendar fields are
// those of the view. Value type; any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvex {

class DateTime {
 public:
  enum class Kind { Utc, Local };
  static constexpr std::int64_t TicksPerSecond = 10'000'000;
  static constexpr std::int64_t TicksPerDay = TicksPerSecond * 86'400;

  DateTime() = default;  // 1970-01-01T00:00:00Z
  static DateTime FromUnixTicks(std::int64_t ticks, Kind kind) { return DateTime(ticks, kind); }
  static DateTime FromUnixMillis(std::int64_t millis, Kind kind) { return DateTime(millis * 10'000, kind); }
  static DateTime FromUnixSeconds(std::int64_t seconds, Kind kind) { return DateTime(seconds * TicksPerSecond, kind); }
  // The calendar time given in the kind's view (for Local, in the device's time zone).
  static DateTime FromCivil(int year, int month, int day, int hour, int minute, int second, std::int64_t subSecondTicks,
                            Kind kind);

  // The game's wall clock (OrvexTimeUtils::CurrentTimeMillis, with sub-millisecond precision).
  static DateTime Now();     // local view
  static DateTime UtcNow();  // UTC view
  static DateTime Today();   // local midnight of today

  Kind GetKind() const { return kind_; }
  std::int64_t UnixTicks() const { return ticks_; }
  std::int64_t UnixMillis() const;
  std::int64_t UnixSeconds() const;
  DateTime ToUtc() const { return DateTime(ticks_, Kind::Utc); }
  DateTime ToLocal() const { return DateTime(ticks_, Kind::Local); }

  // Offset of the view from UTC in seconds (0 for Utc, the zone's offset at this instant for Local).
  int UtcOffsetSeconds() const;
  int Year() const { return Fields().year; }
  int Month() const { return Fields().month; }
  int Day() const { return Fields().day; }
  int Hour() const { return Fields().hour; }
  int Minute() const { return Fields().minute; }
  int Second() const { return Fields().second; }
  std::int64_t SubSecondTicks() const { return Fields().subSecondTicks; }
  // Days since 1970-01-01 of the calendar date in this view (for whole-day differences).
  std::int64_t DayNumber() const;
  // Midnight of the same calendar day, in the same view.
  DateTime Date() const;
  DateTime AddTicks(std::int64_t ticks) const { return DateTime(ticks_ + ticks, kind_); }

  // ISO 8601: date, 'T', time to the second, the fraction when not zero (up to 7 digits, no trailing
  // zeros), then "Z" for Utc or "+hh:mm"/"-hh:mm" for Local. E.g. "2026-12-22T08:00:00.5+01:00".
  std::string ToIso8601() const;
  // Accepts the form above; a text without zone is taken as local time, one with an offset becomes
  // the same instant in the local view (as it was written by a device in another zone), "Z" a UTC
  // view. Fractions longer than 7 digits are truncated. Returns nullopt for anything else.
  static std::optional<DateTime> ParseIso8601(std::string_view text);

  // Compares instants.
  friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
  friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

 private:
  DateTime(std::int64_t ticks, Kind kind) : ticks_(ticks), kind_(kind) {}
  struct CivilFields {
    int year, month, day, hour, minute, second;
    std::int64_t subSecondTicks;
  };
  CivilFields Fields() const;

  std::int64_t ticks_ = 0;
  Kind kind_ = Kind::Utc;
};

}  // namespace orvex
