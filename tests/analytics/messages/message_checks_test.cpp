// The message kinds' checks: every refusal text and the boundaries around it, and the store keys the
// checks read and write (funnel steps, passed levels, the session number).
#include <functional>
#include <memory>
#include <string>

#include "../core/OrvexFixture.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/messages/DwhAdsLog.h"
#include "analytics/messages/DwhFunnelLog.h"
#include "analytics/messages/DwhInAppLog.h"
#include "analytics/messages/DwhLevelLog.h"
#include "analytics/messages/DwhMessageException.h"
#include "analytics/messages/DwhResourceLog.h"
#include "analytics/messages/DwhSessionLog.h"
#include "analytics/messages/Utf16Length.h"
#include "engine/core/WallClock.h"
#include "engine/settings/PlayerPrefs.h"

using namespace orvex;
using Prefs = OrvexPlayerPrefUtils;

namespace {

class MessageChecksTest : public OrvexTest {
 protected:
  MessageChecksTest() {
    startHost();  // the test thread is the main thread: store accesses act at once
    engine::WallClock::setLocalNow("2026-03-05T10:00:00");
  }
  ~MessageChecksTest() override { engine::WallClock::reset(); }

  // The refusal text of build, or "" when it builds.
  static std::string Refusal(const std::function<void()>& build) {
    try {
      build();
    } catch (const DwhMessageException& e) {
      return e.what();
    }
    return "";
  }
};

std::string S(std::size_t n) { return std::string(n, 'a'); }
const std::string kPrefix = "Orvex Log detect error : ";

}  // namespace

TEST_F(MessageChecksTest, LengthAndRangeChecksRefuseOutsideTheirBoundsWithTheirTexts) {
  const std::string ads = kPrefix + "Ad Log where length must be between 2 and 50";
  const std::string funnelName = kPrefix + "Funnel Log funnelName length must be between 2 and 200";
  const std::string action = kPrefix + "Funnel Log action length must be between 2 and 200";
  const std::string negative = kPrefix + "Funnel priority must not be negative";
  const std::string inApp = kPrefix + "InApp Log where length must be between 2 and 200";
  const std::string difficulty = kPrefix + "Level difficulty length must be between 2 and 20";
  const std::string itemType = kPrefix + "InApp Log itemType length must be between 2 and 20";
  const std::string itemId = kPrefix + "InApp Log itemId length must be between 2 and 20";
  const std::string currency = kPrefix + "InApp Log currency length must be between 2 and 20";
  const std::string amount = kPrefix + "Amount must not be negative";
  const std::string shortSession = kPrefix + "Session time must be greater than 5";
  const std::string longSession = kPrefix + "Session time too large";

  auto adsLog = [](std::string where) { return [=] { DwhAdsLog(1, AdType::Reward, where); }; };
  auto funnel = [](std::string name, std::string act, int priority) {
    return [=] { DwhFunnelLog(name, act, priority, 1); };
  };
  auto inAppLog = [](std::string where) { return [=] { DwhInAppLog(1, "p", "USD", "1", "t", std::nullopt, where); }; };
  auto level = [](std::string diff) { return [=] { DwhLevelLog(3, 10, 0, diff, LevelStatus::Fail); }; };
  auto resource = [](std::string type, std::string id, std::string cur, int n) {
    return [=] { DwhResourceLog(1, FlowType::Sink, type, id, cur, n); };
  };
  auto session = [](int seconds) { return [=] { DwhSessionLog(1, seconds, "mode"); }; };

  struct Case {
    const char* what;
    std::function<void()> build;
    std::string refusal;  // "" : accepted
  } cases[] = {
      {"ads where 1", adsLog(S(1)), ads},
      {"ads where 2", adsLog(S(2)), ""},
      {"ads where 50", adsLog(S(50)), ""},
      {"ads where 51", adsLog(S(51)), ads},
      // 25 two-unit characters (U+1F600) are 50 UTF-16 units; one more is 52.
      {"ads where 50 units of emoji", adsLog([] { std::string s; for (int i = 0; i < 25; ++i) s += "\xF0\x9F\x98\x80"; return s; }()), ""},
      {"ads where 52 units of emoji", adsLog([] { std::string s; for (int i = 0; i < 26; ++i) s += "\xF0\x9F\x98\x80"; return s; }()), ads},
      {"funnel name 1", funnel(S(1), "go", 0), funnelName},
      {"funnel name 201", funnel(S(201), "go", 0), funnelName},
      {"funnel name first: both bad", funnel(S(1), S(1), -1), funnelName},
      {"funnel action 1", funnel("fun", S(1), 0), action},
      {"funnel action 201", funnel("fun", S(201), 0), action},
      {"funnel action before priority", funnel("fun", S(1), -1), action},
      {"funnel priority -1", funnel("fun", "go", -1), negative},
      {"funnel name and action 200", funnel(S(200), S(200), 0), ""},
      {"in-app where 1", inAppLog(S(1)), inApp},
      {"in-app where 200", inAppLog(S(200)), ""},
      {"in-app where 201", inAppLog(S(201)), inApp},
      {"level difficulty 1", level(S(1)), difficulty},
      {"level difficulty 2", level(S(2)), ""},
      {"level difficulty 20", level(S(20)), ""},
      {"level difficulty 21", level(S(21)), difficulty},
      {"resource item type 1", resource(S(1), "id", "coin", 5), itemType},
      {"resource item type 21", resource(S(21), "id", "coin", 5), itemType},
      {"resource item id 1", resource("buy", S(1), "coin", 5), itemId},
      {"resource item id 50", resource("buy", S(50), "coin", 5), ""},
      {"resource item id 51", resource("buy", S(51), "coin", 5), itemId},
      {"resource currency 1", resource("buy", "id", S(1), 5), currency},
      {"resource currency 21", resource("buy", "id", S(21), 5), currency},
      {"resource amount 0", resource("buy", "id", "coin", 0), amount},
      {"resource amount -3", resource("buy", "id", "coin", -3), amount},
      {"resource amount 1", resource("buy", "id", "coin", 1), ""},
      {"resource item type before amount", resource(S(1), "id", "coin", 0), itemType},
      {"session 4", session(4), shortSession},
      {"session 5", session(5), ""},
      {"session 172800", session(172800), ""},
      {"session 172801", session(172801), longSession},
  };
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.build), c.refusal) << c.what;
}

TEST_F(MessageChecksTest, FunnelStepsJoinInOrderOncePerDevice) {
  const std::string outOfOrder = kPrefix + "Funnel not created in order in this device instance";
  const std::string joined = kPrefix + "This device already joined the funnel";
  EXPECT_EQ(Refusal([] { DwhFunnelLog("tutorial", "open", 1, 1); }), outOfOrder);
  EXPECT_FALSE(Prefs::HasKey("tutorial1"));  // a refused message saves nothing

  DwhFunnelLog step0("tutorial", "open", 0, 1);
  EXPECT_EQ(step0.FunnelDay(), "2026-03-05");
  EXPECT_TRUE(Prefs::HasKey("tutorial0"));
  EXPECT_EQ(Refusal([] { DwhFunnelLog("tutorial", "open", 0, 1); }), joined);

  engine::WallClock::advance(std::chrono::hours(24 * 3));  // later steps keep the day of step 0
  DwhFunnelLog step1("tutorial", "tap", 1, 2);
  EXPECT_EQ(step1.FunnelDay(), "2026-03-05");
  EXPECT_EQ(Refusal([] { DwhFunnelLog("tutorial", "tap", 1, 2); }), joined);
  EXPECT_EQ(Refusal([] { DwhFunnelLog("tutorial", "skip", 3, 2); }), outOfOrder);

  // The step key holds the time of joining as a UTC date-time.
  const auto stored = Prefs::GetOrDefault<DateTime>("tutorial1", DateTime());
  EXPECT_EQ(stored.GetKind(), DateTime::Kind::Utc);
  EXPECT_EQ(OrvexTimeUtils::DateToString(stored.ToLocal()), "2026-03-08");
}

TEST_F(MessageChecksTest, FunnelDayFallsBackToTodayWhenStepZeroWasCleared) {
  DwhFunnelLog("shop", "open", 0, 1);
  DwhFunnelLog("shop", "look", 1, 1);
  Prefs::Delete("shop0");
  engine::WallClock::advance(std::chrono::hours(48));
  DwhFunnelLog step2("shop", "buy", 2, 1);
  EXPECT_EQ(step2.FunnelDay(), "2026-03-07");
  const auto day0 = Prefs::GetOrDefault<DateTime>("shop0", DateTime());
  EXPECT_EQ(day0, DateTime::Today().ToUtc());  // local midnight of today, kept as UTC
}

TEST_F(MessageChecksTest, PassedLevelRefusesEveryLaterMessageForThatLevel) {
  const std::string passed = kPrefix + "Already passed the level before";
  DwhLevelLog(7, 30, 0, "normal", LevelStatus::Fail);
  DwhLevelLog(7, 31, 0, "normal", LevelStatus::Fail);  // failing again before any pass is fine
  EXPECT_FALSE(Prefs::HasKey("HasPassedLevel7"));
  DwhLevelLog(7, 32, 0, "normal", LevelStatus::Pass);
  EXPECT_EQ(Prefs::GetOrDefault<std::int64_t>("HasPassedLevel7", 0), OrvexTimeUtils::CurrentTimeSec());
  EXPECT_EQ(Refusal([] { DwhLevelLog(7, 5, 0, "normal", LevelStatus::Fail); }), passed);
  EXPECT_EQ(Refusal([] { DwhLevelLog(7, 5, 0, "normal", LevelStatus::Pass); }), passed);
  EXPECT_EQ(Refusal([] { DwhLevelLog(8, 5, 0, "normal", LevelStatus::Fail); }), "");
  // The difficulty is checked before the store is read.
  EXPECT_EQ(Refusal([] { DwhLevelLog(7, 5, 0, "x", LevelStatus::Fail); }),
            kPrefix + "Level difficulty length must be between 2 and 20");
}

TEST_F(MessageChecksTest, SessionNumberIsTheStoredCountPlusOneForTheWholeRun) {
  EXPECT_EQ(DwhSessionLog::SessionId(), -1);
  EXPECT_EQ(Refusal([] { DwhSessionLog(0, 4, "m"); }), kPrefix + "Session time must be greater than 5");
  EXPECT_EQ(DwhSessionLog::SessionId(), -1);  // a refused message takes no number
  DwhSessionLog first(0, 60, "m");
  EXPECT_EQ(first.MessageSessionId(), 1);
  EXPECT_EQ(Prefs::GetOrDefault<int>("Session_Count", -5), 1);
  DwhSessionLog second(0, 70, "m");
  EXPECT_EQ(second.MessageSessionId(), 1);

  // A new run takes the next number.
  DwhSessionLog::ResetForTests();
  Prefs::Save("Session_Count", 41);
  EXPECT_EQ(DwhSessionLog(0, 60, "m").MessageSessionId(), 42);
  EXPECT_EQ(Prefs::GetOrDefault<int>("Session_Count", 0), 42);
}

TEST(Utf16LengthTest, CountsUtf16UnitsOfUtf8Text) {
  struct Case {
    const char* text;
    std::size_t units;
  } cases[] = {
      {"", 0}, {"ab", 2}, {"\xC3\xA9", 1} /* é */, {"\xE2\x82\xAC", 1} /* € */,
      {"\xF0\x9F\x98\x80", 2} /* U+1F600 */, {"a\xF0\x9F\x98\x80z", 4},
      {"\xFF", 1} /* not UTF-8: one unit */, {"\xE2\x82", 2} /* cut sequence: a unit per byte */,
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16Length(c.text), c.units) << c.text;
}
