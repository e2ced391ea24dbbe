// Foreground play time: stored at each stop, not counted while stopped, reported as a session message
// at the next start, and a run too short for a session message.
#include <chrono>

#include "CounterFixture.h"
#include "analytics/counters/PlayTimeCounter.h"

using namespace orvex;
using namespace std::chrono_literals;
using Level = engine::LogLevel;

namespace {

class PlayTimeCounterTest : public CounterTest {
 protected:
  // The counter's monotonic clock, frozen so that play time is exact.
  static void At(std::chrono::seconds reading) { PlayTimeCounter::FreezeClockForTests(reading); }
};

}  // namespace

TEST_F(PlayTimeCounterTest, ForegroundTimeAcrossPausesIsStoredAtEachStopAndReportedAtTheNextStart) {
  useWarehouse();
  At(1000s);
  startSdk();
  At(1070s);
  eng().setPause(true);
  EXPECT_EQ(Stored("USER_TOTAL_TIME"), "70");
  EXPECT_TRUE(logged(Level::Info, Analytics("Current session time : 70")));
  At(4670s);  // an hour in the background is not play time
  eng().setPause(false);
  At(4780s);
  eng().setFocus(false);
  EXPECT_EQ(Stored("USER_TOTAL_TIME"), "180");
  EXPECT_EQ(PlayTimeCounter::CurrentSessionTimeSec(), 180);
  eng().setFocus(true);

  restartRun();
  startSdk();
  ASSERT_TRUE(awaitRecords(1, 4.0, "/session-log"));
  const Json m = posted("/session-log", 0);
  EXPECT_EQ(m.at("sessionTime"), 180);
  EXPECT_EQ(m.at("gameMode"), "USER_TOTAL_TIME");
  EXPECT_EQ(m.at("level"), 0);
  EXPECT_EQ(PlayTimeCounter::CurrentSessionTimeSec(), 0);
  EXPECT_EQ(Stored("USER_TOTAL_TIME"), "180");  // kept until this run's first stop
}

TEST_F(PlayTimeCounterTest, ARunShorterThanFiveSecondsIsNotReported) {
  useWarehouse();
  At(1000s);
  startSdk();
  At(1004s);
  eng().setPause(true);
  ASSERT_EQ(Stored("USER_TOTAL_TIME"), "4");

  restartRun();
  startSdk();
  ASSERT_TRUE(runUntil([&] { return logged(Level::Warning, "Orvex Log detect error : Session time must be greater than 5"); },
                       4.0));
  passTime(0.5);
  EXPECT_TRUE(server.records("/session-log").empty());
}
