/*
 * Drives the engine's settable wall clock through its static calls: a test sets a local time,
 * moves it with text commands, and compares calendar arithmetic with worked numbers. Times meet in
 * two forms, a TimePoint for real elapsed time and a count of local minutes since year one that
 * serves as a stamp. The daylight saving tests fix the zone to Berlin first, because the same
 * stamp means another instant elsewhere. The clock outlives a test object, so the fixture resets
 * it after each test.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include "ScopedTimeZone.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class WallClockTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::setConsole(false); }
  // The set time is shared by the whole process; left in place, it would reach the next test that
  // reads the clock.
  void TearDown() override {
    WallClock::reset();
    Log::setConsole(true);
  }
};

// std::tm counts years from 1900 and months from 0, so civil(2026, 12, 22, 8, 0) stores 126 and
// 11. Weekday, day of the year and the daylight saving flag stay 0.
std::tm civil(int y, int mo, int d, int h, int mi, int s = 0) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return tm;
}

TEST_F(WallClockTest, MinutesSinceYearOneFollowTheProlepticCalendar) {
  struct Case {
    std::tm local;
    int64_t minutes;
  };
  // 1970-01-01 lies 719162 days after 0001-01-01, and 719162 * 1440 = 1035593280.
  const Case cases[] = {
      {civil(1, 1, 1, 0, 0), 0},
      {civil(1, 1, 2, 0, 0), 1440},
      {civil(1970, 1, 1, 0, 0), 1035593280},
      {civil(2000, 2, 29, 23, 59, 59), 1051457759},  // leap day; seconds are dropped
      {civil(2026, 12, 22, 8, 0), 1065558720},
      {civil(2100, 3, 1, 0, 0), 1104052320},  // 2100 is not a leap year
  };
  for (const auto& c : cases) EXPECT_EQ(WallClock::minutesSinceYearOne(c.local), c.minutes) << c.local.tm_year + 1900;
}

TEST_F(WallClockTest, SetAndAdvanceMoveTheLocalTime) {
  ASSERT_TRUE(WallClock::setLocalNow("2026-12-22T08:00:00"));
  EXPECT_EQ(WallClock::localMinutesSinceYearOne(), 1065558720);
  std::tm tm = WallClock::localNow();
  EXPECT_EQ(tm.tm_year + 1900, 2026);
  EXPECT_EQ(tm.tm_mon + 1, 12);
  EXPECT_EQ(tm.tm_mday, 22);
  EXPECT_EQ(tm.tm_hour, 8);

  // Offsets add to the time already set, so the four commands together move the clock by 5 + 120 +
  // 1440 + 1 minutes. A full date, as further down, replaces the time instead.
  ASSERT_TRUE(WallClock::applyCommand("+5m"));
  EXPECT_EQ(WallClock::localMinutesSinceYearOne(), 1065558725);
  ASSERT_TRUE(WallClock::applyCommand("+2h"));
  ASSERT_TRUE(WallClock::applyCommand("+1d"));
  ASSERT_TRUE(WallClock::applyCommand("+60s"));
  EXPECT_EQ(WallClock::localMinutesSinceYearOne(), 1065558720 + 5 + 120 + 1440 + 1);
  ASSERT_TRUE(WallClock::applyCommand("2030-01-01T00:00:00"));
  EXPECT_EQ(WallClock::localNow().tm_year + 1900, 2030);

  WallClock::reset();
  const auto drift = WallClock::now() - std::chrono::system_clock::now();
  EXPECT_LT(std::chrono::abs(drift), 1s);
}

// Berlin moves its clocks on the last Sundays of March (02:00 -> 03:00) and October (03:00 -> 02:00).
TEST_F(WallClockTest, CalendarDaysAndMinutesAwayAcrossADaylightSavingChange) {
  testing_support::ScopedTimeZone berlin("Europe/Berlin");
  // Returns the instant and also leaves the clock standing there, which the stamp checks below
  // rely on. EXPECT is used because ASSERT cannot stand in a lambda that returns a value.
  auto at = [](const char* iso) {
    EXPECT_TRUE(WallClock::setLocalNow(iso)) << iso;
    return WallClock::now();
  };
  auto local = [](WallClock::TimePoint t) {
    std::tm tm = WallClock::localTime(t);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M", &tm);
    return std::string(buf);
  };
  auto hours = [](WallClock::TimePoint a, WallClock::TimePoint b) { return std::chrono::duration<double>(b - a).count() / 3600; };

  struct Days {
    const char* from;
    int days;
    const char* to;
    double hours;
  };
  // The hours are 24 per day, less one over the spring change and one more over the autumn change:
  // 4 days give 96 - 1 = 95, 14 days give 336 + 1 = 337.
  const Days days[] = {
      {"2027-03-27T08:00:00", 1, "2027-03-28T08:00", 23},   // over the spring change
      {"2027-03-25T08:00:00", 4, "2027-03-29T08:00", 95},
      {"2027-10-30T08:00:00", 1, "2027-10-31T08:00", 25},   // over the autumn change
      {"2027-10-24T21:15:00", 14, "2027-11-07T21:15", 337},
      {"2027-06-30T10:00:00", 2, "2027-07-02T10:00", 48},   // none: plain days
      {"2027-03-27T02:30:00", 1, "2027-03-28T03:30", 24},   // 02:30 does not exist that night
  };
  for (const Days& c : days) {
    SCOPED_TRACE(c.from);
    const auto t = at(c.from);
    const auto later = WallClock::addLocalDays(t, c.days);
    EXPECT_EQ(local(later), c.to);
    EXPECT_DOUBLE_EQ(hours(t, later), c.hours);
  }
  const auto eve = at("2027-03-27T23:30:00");
  EXPECT_EQ(local(WallClock::localDayAt(eve, 1, 8, 0)), "2027-03-28T08:00");
  // 23:30 to 08:00 reads as 8.5 hours on the clock face, but 02:00 to 03:00 is skipped.
  EXPECT_NEAR(hours(eve, WallClock::localDayAt(eve, 1, 8, 0)), 7.5, 0.01) << "the night is an hour short";
  EXPECT_EQ(local(WallClock::localDayAt(eve, 7, 8, 0)), "2027-04-03T08:00");

  // Minutes away are real minutes, not the difference of the two local times.
  struct Away {
    const char* left;
    const char* back;
    int64_t minutes;
  };
  const Away away[] = {
      {"2027-03-28T01:58:00", "2027-03-28T03:01:00", 3},    // local times 63 minutes apart
      {"2027-03-27T12:00:00", "2027-03-28T12:00:00", 1380},
      {"2027-10-31T01:30:00", "2027-10-31T03:30:00", 180},  // local times 120 minutes apart
      {"2027-06-30T10:00:00", "2027-06-30T10:05:00", 5},
      {"2027-06-30T10:00:00", "2027-06-30T09:00:00", -60},  // a clock set back
  };
  for (const Away& c : away) {
    SCOPED_TRACE(c.left);
    at(c.left);
    // The stamp holds local time without its offset. In the first row, 01:58 is 00:58 UTC and
    // 03:01 is 01:01 UTC, so 3 minutes passed.
    const int64_t stamp = WallClock::localMinutesSinceYearOne();
    at(c.back);
    EXPECT_EQ(WallClock::minutesSinceLocalStamp(stamp), c.minutes);
  }
  // Stamps no calendar holds are compared as plain minutes.
  at("2027-06-30T10:00:00");
  EXPECT_EQ(WallClock::minutesSinceLocalStamp(-10), WallClock::localMinutesSinceYearOne() + 10);
}

TEST_F(WallClockTest, AStampInTheRepeatedHourIsItsFirstPassWhateverCameBefore) {
  testing_support::ScopedTimeZone berlin("Europe/Berlin");
  const int64_t stamp = WallClock::minutesSinceYearOne(civil(2027, 10, 31, 2, 30));  // 02:30 comes twice
  const auto summer = std::chrono::system_clock::from_time_t(1814000000);           // 2027-06
  const auto winter = std::chrono::system_clock::from_time_t(1830000000);           // 2027-12
  // Both seasons come before the same question, so an offset carried over from the previous
  // conversion would show. Taking the second 02:30 would give 90 minutes instead of 150.
  for (const auto before : {summer, winter, summer}) {
    (void)WallClock::localDayAt(before, 0, 12, 0);  // another local time read just before
    ASSERT_TRUE(WallClock::setLocalNow("2027-10-31T04:00:00"));
    EXPECT_EQ(WallClock::minutesSinceLocalStamp(stamp), 150) << "02:30 CEST to 04:00 CET";
  }
}

TEST_F(WallClockTest, BadClockTextIsRefusedAndLeavesTheClock) {
  ASSERT_TRUE(WallClock::setLocalNow("2026-12-22T08:00:00"));
  for (const char* bad : {"", "+", "+5", "+m", "+5x", "+-5m", "+1.5h", "+9999999999d",
                          "+999999999d",  // beyond the 200-year limit
                          "2026-13-01T00:00:00", "2026-02-29T00:00:00", "2026-12-22 08:00:00", "2026-12-22T24:00:00",
                          "1969-12-31T23:59:59", "2026-12-22T08:00:00Z", "\xEF\xBC\x92" "026-12-22T08:00:00"}) {
    // A new capture for each text, so the single error counted belongs to that text alone.
    LogCapture log;
    EXPECT_FALSE(WallClock::applyCommand(bad)) << bad;
    EXPECT_EQ(log.count(LogLevel::Error), 1u) << bad;
    EXPECT_EQ(WallClock::localMinutesSinceYearOne(), 1065558720) << bad;
  }
}

}  // namespace
}  // namespace engine
