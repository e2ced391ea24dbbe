/*
 * Checks a wall clock that can be set and shifted by text: its count of minutes since the start of
 * year 1, the commands that move it, and the refusal of malformed ones. The clock is static state
 * shared by the tests, so the fixture resets it after each of them. The value 1065558720, the
 * minutes up to 2026-12-22 08:00, is the reference point throughout.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

class WallClockTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::setConsole(false); }
  void TearDown() override {
    WallClock::reset();
    Log::setConsole(true);
  }
};

// std::tm counts years from 1900 and months from 0, so 2026-12 is stored as 126 and 11, and year 1
// as -1899. The fields not set here stay zero.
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
  // Whole days times 1440 plus the minutes of the day: 1970-01-01 is day 719162, which gives
  // 1035593280.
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

  ASSERT_TRUE(WallClock::applyCommand("+5m"));
  EXPECT_EQ(WallClock::localMinutesSinceYearOne(), 1065558725);
  ASSERT_TRUE(WallClock::applyCommand("+2h"));
  ASSERT_TRUE(WallClock::applyCommand("+1d"));
  ASSERT_TRUE(WallClock::applyCommand("+60s"));
  // The commands add up, each starting from the time the last one left: 5 minutes, 2 hours, 1 day
  // and 60 seconds make 1566 minutes.
  EXPECT_EQ(WallClock::localMinutesSinceYearOne(), 1065558720 + 5 + 120 + 1440 + 1);
  ASSERT_TRUE(WallClock::applyCommand("2030-01-01T00:00:00"));
  EXPECT_EQ(WallClock::localNow().tm_year + 1900, 2030);

  WallClock::reset();
  const auto drift = WallClock::now() - std::chrono::system_clock::now();
  // The two clocks are read one after the other, so they can't be expected to be equal.
  EXPECT_LT(std::chrono::abs(drift), 1s);
}

TEST_F(WallClockTest, BadClockTextIsRefusedAndLeavesTheClock) {
  ASSERT_TRUE(WallClock::setLocalNow("2026-12-22T08:00:00"));
  // The last literal is split because a hex escape takes in all hex digits that follow; unsplit,
  // \x92 would swallow the 026.
  for (const char* bad : {"", "+", "+5", "+m", "+5x", "+-5m", "+1.5h", "+9999999999d",
                          "+999999999d",  // beyond the 200-year limit
                          "2026-13-01T00:00:00", "2026-02-29T00:00:00", "2026-12-22 08:00:00", "2026-12-22T24:00:00",
                          "1969-12-31T23:59:59", "2026-12-22T08:00:00Z", "\xEF\xBC\x92" "026-12-22T08:00:00"}) {
    // Created anew for each text, so the count of one error belongs to that text alone.
    LogCapture log;
    EXPECT_FALSE(WallClock::applyCommand(bad)) << bad;
    EXPECT_EQ(log.count(LogLevel::Error), 1u) << bad;
    EXPECT_EQ(WallClock::localMinutesSinceYearOne(), 1065558720) << bad;
  }
}

}  // namespace
}  // namespace engine
