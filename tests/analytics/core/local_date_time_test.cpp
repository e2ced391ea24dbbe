// The SDK's local dates and the game's wall clock name the same instant for a local time, also where
// a daylight-saving change skips or repeats it.
#include <gtest/gtest.h>

#include <chrono>

#include "analytics/core/DateTime.h"
#include "engine/ScopedTimeZone.h"
#include "engine/core/WallClock.h"

namespace {

using orvex::DateTime;

TEST(LocalDateTime, SdkAndWallClockAgreeAcrossDaylightSavingChanges) {
  struct Case {
    const char* zone;
    int y, m, d, h, mi;
    const char* iso;  // the SDK's text of that local time
  } cases[] = {
      {"Europe/Berlin", 2027, 3, 28, 2, 30, "2027-03-28T03:30:00+02:00"},
      {"Europe/Berlin", 2027, 10, 31, 2, 30, "2027-10-31T02:30:00+02:00"},
      {"America/New_York", 2027, 3, 14, 2, 30, "2027-03-14T03:30:00-04:00"},
      {"America/New_York", 2027, 11, 7, 1, 30, "2027-11-07T01:30:00-04:00"},
      {"America/New_York", 2027, 7, 1, 8, 0, "2027-07-01T08:00:00-04:00"},
  };
  for (const Case& c : cases) {
    testing_support::ScopedTimeZone zone(c.zone);
    const DateTime sdk = DateTime::FromCivil(c.y, c.m, c.d, c.h, c.mi, 0, 0, DateTime::Kind::Local);
    EXPECT_EQ(sdk.ToIso8601(), c.iso) << c.zone;
    const DateTime noon = DateTime::FromCivil(c.y, c.m, c.d, 12, 0, 0, 0, DateTime::Kind::Local);
    const auto wall = engine::WallClock::localDayAt(
        engine::WallClock::TimePoint(std::chrono::seconds(noon.UnixSeconds())), 0, c.h, c.mi);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(wall.time_since_epoch()).count(), sdk.UnixSeconds())
        << c.zone << " " << c.iso;
    const auto parsed = DateTime::ParseIso8601(std::string(c.iso).substr(0, 19));  // no zone: local time
    ASSERT_TRUE(parsed) << c.iso;
    EXPECT_EQ(parsed->UnixTicks(), sdk.UnixTicks()) << c.zone << " " << c.iso;
  }
}

// Chile moves its clocks from 00:00 to 01:00: that day's start is 01:00, still the same day.
TEST(LocalDateTime, ADayWhoseMidnightIsSkippedStartsAtTheJump) {
  testing_support::ScopedTimeZone zone("America/Santiago");
  const DateTime noon = DateTime::FromCivil(2027, 9, 5, 12, 0, 0, 0, DateTime::Kind::Local);
  EXPECT_EQ(noon.Date().ToIso8601(), "2027-09-05T01:00:00-03:00");
  EXPECT_EQ(noon.Date().DayNumber(), noon.DayNumber());
  EXPECT_EQ(DateTime::FromCivil(2027, 9, 5, 0, 0, 0, 0, DateTime::Kind::Local).ToIso8601(), "2027-09-05T01:00:00-03:00");
}

}  // namespace
