// Local calendar times to instants, in zones on both sides of UTC and in POSIX TZ rules.
#include "calendar/LocalTime.h"

#include <gtest/gtest.h>

#include "calendar/Iso8601.h"
#include "engine/ScopedTimeZone.h"

namespace {

TEST(LocalTime, SkippedTimesComeOutLaterAndRepeatedOnesAreTheirFirstPass) {
  struct Case {
    const char* zone;
    const char* local;
    const char* utc;
  } cases[] = {
      {"Europe/Berlin", "2027-07-01T12:00:00", "2027-07-01T10:00:00Z"},
      {"Europe/Berlin", "2027-03-28T02:30:00", "2027-03-28T01:30:00Z"},     // skipped: 03:30 CEST
      {"Europe/Berlin", "2027-10-31T02:30:00", "2027-10-31T00:30:00Z"},     // twice: 02:30 CEST
      {"America/New_York", "2027-03-14T02:30:00", "2027-03-14T07:30:00Z"},  // skipped: 03:30 EDT
      {"America/New_York", "2027-11-07T01:30:00", "2027-11-07T05:30:00Z"},  // twice: 01:30 EDT
      {"Australia/Sydney", "2027-10-03T02:30:00", "2027-10-02T16:30:00Z"},  // skipped: 03:30 AEDT
      {"EST5", "2027-07-01T12:00:00", "2027-07-01T17:00:00Z"},
      {"IST-5:30", "2027-07-01T12:00:00", "2027-07-01T06:30:00Z"},
      {"CET-1CEST,M3.5.0,M10.5.0/3", "2027-03-28T02:30:00", "2027-03-28T01:30:00Z"},
  };
  for (const Case& c : cases) {
    testing_support::ScopedTimeZone zone(c.zone);
    const auto local = calendar::parseIso8601(c.local, calendar::IsoForm::Seconds);
    ASSERT_TRUE(local) << c.local;
    const auto instant = calendar::fromLocal(date::floor<std::chrono::seconds>(local->time));
    ASSERT_TRUE(instant) << c.zone << " " << c.local;
    const date::local_time<calendar::Ticks> asUtc{instant->time_since_epoch()};
    EXPECT_EQ(calendar::formatIso8601(asUtc, {calendar::IsoZone::Kind::Utc}), c.utc) << c.zone << " " << c.local;
    // Back to the local clock: the time as written, or as far later as the clock jumped.
    const date::local_seconds back = calendar::toLocal(*instant);
    EXPECT_GE(back, date::floor<std::chrono::seconds>(local->time)) << c.zone << " " << c.local;
    EXPECT_LE(back - date::floor<std::chrono::seconds>(local->time), std::chrono::hours(1)) << c.zone << " " << c.local;
  }
}

}  // namespace
