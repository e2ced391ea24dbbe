/*
 * Converts between a UTC instant counted in ticks and its calendar form, seen in UTC or in the
 * device's zone. Reading fields shifts the instant by the view's offset and splits the result into
 * day and time, while FromCivil and ParseIso8601 go from calendar time back to an instant. The
 * kind changes how an instant is shown, not the instant itself. Zone rules and ISO text handling
 * come from the calendar helpers.
 */
#include "analytics/core/DateTime.h"

#include "analytics/core/OrvexTimeUtils.h"
#include "calendar/Iso8601.h"
#include "calendar/LocalTime.h"

namespace orvex {

namespace {

using calendar::Ticks;

date::sys_time<Ticks> SysTime(std::int64_t ticks) { return date::sys_time<Ticks>{Ticks(ticks)}; }

// floor rounds towards the past, also before 1970: tick -1 belongs to second -1, whereas plain
// division would give 0.
date::sys_seconds SysSeconds(std::int64_t ticks) { return date::floor<std::chrono::seconds>(SysTime(ticks)); }

// The calendar time of an instant in a view that is `offsetSeconds` ahead of UTC.
date::local_time<Ticks> View(std::int64_t ticks, int offsetSeconds) {
  return date::local_time<Ticks>{Ticks(ticks) + std::chrono::seconds(offsetSeconds)};
}

}  // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second,
                             std::int64_t subSecondTicks, Kind kind) {
  // The time parts are added as durations, so they may carry over: hour 24 gives midnight of the
  // next day.
  const date::local_seconds civil = date::local_days{date::year(year) / month / day} + std::chrono::hours(hour) +
                                    std::chrono::minutes(minute) + std::chrono::seconds(second);
  date::sys_seconds instant{civil.time_since_epoch()};
  // If fromLocal yields no instant, the civil time is kept as though it were UTC.
  if (kind == Kind::Local) instant = calendar::fromLocal(civil).value_or(instant);
  // The fraction is added last because the zone conversion works on whole seconds.
  return DateTime(Ticks(instant.time_since_epoch()).count() + subSecondTicks, kind);
}

DateTime DateTime::Now() { return UtcNow().ToLocal(); }

DateTime DateTime::UtcNow() { return DateTime(OrvexTimeUtils::CurrentTimeTicks(), Kind::Utc); }

DateTime DateTime::Today() { return Now().Date(); }

std::int64_t DateTime::UnixMillis() const {
  return date::floor<std::chrono::milliseconds>(Ticks(ticks_)).count();
}

std::int64_t DateTime::UnixSeconds() const { return SysSeconds(ticks_).time_since_epoch().count(); }

int DateTime::UtcOffsetSeconds() const {
  // The offset is looked up for this very instant, so summer and winter dates in one zone can
  // differ.
  return kind_ == Kind::Utc ? 0 : static_cast<int>(calendar::utcOffsetAt(SysSeconds(ticks_)).count());
}

DateTime::CivilFields DateTime::Fields() const {
  const date::local_time<Ticks> view = View(ticks_, UtcOffsetSeconds());
  // Flooring to the day keeps the time of day non-negative. Tick -1 in UTC falls on 1969-12-31 at
  // 23:59:59 with 9,999,999 sub-second ticks.
  const date::local_days day = date::floor<date::days>(view);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<Ticks> time{view - day};
  return CivilFields{int(ymd.year()),           static_cast<int>(unsigned(ymd.month())),
                     static_cast<int>(unsigned(ymd.day())), static_cast<int>(time.hours().count()),
                     static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                     time.subseconds().count()};
}

std::int64_t DateTime::DayNumber() const {
  // The offset is added before flooring: 23:30 UTC on day 0, viewed at +01:00, is already day 1.
  return date::floor<date::days>(View(ticks_, UtcOffsetSeconds())).time_since_epoch().count();
}

DateTime DateTime::Date() const {
  const CivilFields f = Fields();
  // Midnight is rebuilt from the calendar date, not found by subtracting the time of day, since
  // the offset may have changed between midnight and now.
  return FromCivil(f.year, f.month, f.day, 0, 0, 0, 0, kind_);
}

std::string DateTime::ToIso8601() const {
  calendar::IsoZone zone{calendar::IsoZone::Kind::Utc};
  if (kind_ == Kind::Local) {
    zone = {calendar::IsoZone::Kind::Offset,
            std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(UtcOffsetSeconds()))};
  }
  return calendar::formatIso8601(View(ticks_, UtcOffsetSeconds()), zone);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view s) {
  const std::optional<calendar::IsoTime> parsed = calendar::parseIso8601(s, calendar::IsoForm::FractionAndZone);
  if (!parsed) return std::nullopt;
  const Ticks written = parsed->time.time_since_epoch();
  switch (parsed->zone.kind) {
    case calendar::IsoZone::Kind::None: {
      // Local time: the instant of its whole seconds in the device's zone, plus the fraction.
      const date::local_seconds whole = date::floor<std::chrono::seconds>(parsed->time);
      const date::sys_seconds instant =
          calendar::fromLocal(whole).value_or(date::sys_seconds{whole.time_since_epoch()});
      return DateTime(Ticks(instant.time_since_epoch()).count() + (parsed->time - whole).count(), Kind::Local);
    }
    case calendar::IsoZone::Kind::Utc: return DateTime(written.count(), Kind::Utc);
    // Subtracting the offset gives the UTC instant: 08:00 written with +01:00 becomes 07:00 UTC.
    case calendar::IsoZone::Kind::Offset:
      // Written by a device in another zone: the same instant, in this device's local view.
      return DateTime((written - parsed->zone.offset).count(), Kind::Local);
  }
  return std::nullopt;
}

}  // namespace orvex
