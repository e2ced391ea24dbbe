// Retention from the stored first and latest run dates on the host's wall clock: the day number, the
// dates stored, and one retention message on the first run of each new local day.
#include <optional>

#include "CounterFixture.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/counters/RetentionCounter.h"
#include "analytics/messages/RetentionState.h"

using namespace orvex;

namespace {

// Checks the day number, the changed flag and the stored dates in two ways. The first test takes
// one device through three complete runs, where restartRun drops the SDK's state but keeps the
// settings, so each run starts from the dates the previous one left. The second calls Init
// directly for a table of stored dates and clock times. The clock and the stored dates have to be
// in place before the counter starts, because it compares them at that point.
class RetentionCounterTest : public CounterTest {};

}  // namespace

TEST_F(RetentionCounterTest, FirstRunAndEachNewDaySendOneRetentionMessageTheSameDayNone) {
  useWarehouse();
  startSdk();  // 2026-03-05 10:00, first run on this device
  EXPECT_TRUE(RetentionCounter::RetentionChanged());
  EXPECT_EQ(RetentionCounter::Retention(), 0);
  EXPECT_EQ(Stored("FIRST_DATE"), Encoded(LocalMidnight(2026, 3, 5)));
  EXPECT_EQ(Stored("LATEST_DATE"), Encoded(LocalMidnight(2026, 3, 5)));
  ASSERT_TRUE(awaitRecords(1, 4.0, "/retention-log"));
  Json m = posted("/retention-log", 0);
  EXPECT_EQ(m.at("day"), 0);
  EXPECT_EQ(m.at("localDate"), "2026-03-05");
  EXPECT_EQ(m.at("retentionDay"), 0);
  EXPECT_EQ(m.at("installDay"), "2026-03-05");

  restartRun();
  // Thirteen and a half hours later but on the same local date, so this is still day 0.
  engine::WallClock::setLocalNow("2026-03-05T23:30:00");
  startSdk();
  EXPECT_FALSE(RetentionCounter::RetentionChanged());
  passTime(1.2);  // past the routine's first check after start-up
  // A message could be waiting, on its way or already recorded; these three checks together rule
  // out each of them.
  EXPECT_TRUE(DWHLog::WaitingQueue().IsEmpty());
  EXPECT_EQ(DWHLog::SendsInFlight(), 0);
  EXPECT_EQ(server.records("/retention-log").size(), 1u);
  EXPECT_EQ(Stored("LATEST_DATE"), Encoded(LocalMidnight(2026, 3, 5)));

  restartRun();
  // Only 40 minutes after the previous run, yet past local midnight: days are counted by calendar
  // date, not by elapsed hours.
  engine::WallClock::setLocalNow("2026-03-06T00:10:00");
  startSdk();
  EXPECT_TRUE(RetentionCounter::RetentionChanged());
  // The server keeps its records across restartRun, so the new message is the second one, at index
  // 1.
  ASSERT_TRUE(awaitRecords(2, 4.0, "/retention-log"));
  m = posted("/retention-log", 1);
  EXPECT_EQ(m.at("day"), 1);
  EXPECT_EQ(m.at("localDate"), "2026-03-05");
  EXPECT_EQ(m.at("retentionDay"), 1);
  EXPECT_EQ(m.at("installDay"), "2026-03-05");
  EXPECT_EQ(Stored("FIRST_DATE"), Encoded(LocalMidnight(2026, 3, 5)));
  // The first run stored midnight, but this one keeps 00:10, so the date and the minute are
  // compared separately.
  const DateTime latest = OrvexJson::Decode<DateTime>(Stored("LATEST_DATE")).ToLocal();  // with its time of day
  EXPECT_EQ(latest.Date(), LocalMidnight(2026, 3, 6));
  EXPECT_EQ(latest.Minute(), 10);
}

// Init on the main thread (the store acts at once) for stored dates and a clock that moved.
TEST_F(RetentionCounterTest, StoredDatesGiveTheDayAndWhetherThisIsTheFirstRunOfTheDay) {
  startHost();
  // The SDK itself is not started here, so the settings component has to be added by hand.
  OrvexHostObjectUtils::EnsureComponent<OrvexPlayerPrefUtils>();
  const std::string march5 = Encoded(LocalMidnight(2026, 3, 5));
  // In first and latest, nullopt means the key is absent, which differs from text that cannot be
  // read. From 1 March to 5 March gives day 4, and a latest run at 21:00 the evening before makes
  // 00:05 a new day. A clock at 2 March with a first run on 5 March would give -3, but 0 is
  // expected, with no change.
  struct Case {
    const char* name;
    std::optional<std::string> first, latest;
    const char* now;
    int retention;
    bool changed;
    std::string installDay;
  } cases[] = {
      {"first run", std::nullopt, std::nullopt, "2026-03-05T10:00:00", 0, true, "2026-03-05"},
      {"unreadable first date", "\"yesterday\"", march5, "2026-03-05T10:00:00", 0, true, "2026-03-05"},
      {"same day", march5, march5, "2026-03-05T23:59:00", 0, false, "2026-03-05"},
      {"four days on, latest yesterday", Encoded(LocalMidnight(2026, 3, 1)),
       Encoded(DateTime::FromCivil(2026, 3, 4, 21, 0, 0, 0, DateTime::Kind::Local)), "2026-03-05T00:05:00", 4, true,
       "2026-03-01"},
      {"no latest date: taken as now", Encoded(LocalMidnight(2026, 3, 1)), std::nullopt, "2026-03-05T10:00:00", 4,
       false, "2026-03-01"},
      {"clock moved before the first run", march5, march5, "2026-03-02T10:00:00", 0, false, "2026-03-05"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Init may write both dates, so without these deletions one case would leak into the next.
    OrvexPlayerPrefUtils::Delete("FIRST_DATE");
    OrvexPlayerPrefUtils::Delete("LATEST_DATE");
    if (c.first) Store("FIRST_DATE", *c.first);
    if (c.latest) Store("LATEST_DATE", *c.latest);
    engine::WallClock::setLocalNow(c.now);
    // The results are read through static members, so a temporary object is enough and each case
    // replaces the results of the one before.
    RetentionCounter().Init();
    EXPECT_EQ(RetentionCounter::Retention(), c.retention);
    EXPECT_EQ(RetentionCounter::RetentionChanged(), c.changed);
    EXPECT_EQ(OrvexTimeUtils::DateToString(RetentionCounter::FirstLoginDate()), c.installDay);
    EXPECT_EQ(RetentionState::RetentionDay(), c.retention);
    EXPECT_EQ(Stored("FIRST_DATE"), Encoded(RetentionCounter::FirstLoginDate()));  // local midnight
    if (c.changed) {
      const DateTime latest = OrvexJson::Decode<DateTime>(Stored("LATEST_DATE")).ToLocal();
      EXPECT_EQ(latest.Date(), DateTime::Now().Date());
    } else {
      // Without a new day the stored text must stay exactly as it was, and a missing latest date
      // must stay missing.
      EXPECT_EQ(Stored("LATEST_DATE"), c.latest.value_or(""));
    }
  }
}
