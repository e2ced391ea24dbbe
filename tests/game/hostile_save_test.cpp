// Saves written by something other than this game: numbers out of range, numbers stored with the
// other type, text nested 100,000 deep. Each is read into what the game can use, with one error
// line, and no sum or product of them overflows (CI runs these under UndefinedBehaviorSanitizer,
// which halts on an overflow).
#include <climits>
#include <variant>

#include "GameFixture.h"
#include "ads/AdsAdapter.h"
#include "ads/PopupGDPR.h"
#include "game/PrefData.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/MetaActions.h"
#include "meta/UIController.h"
#include "meta/WinPopup.h"

using namespace engine;

namespace {

using Stored = std::variant<int32_t, std::string>;

void store(const std::string& key, const Stored& v) {
  if (const auto* i = std::get_if<int32_t>(&v))
    PlayerPrefs::SetInt(key, *i);
  else
    PlayerPrefs::SetString(key, std::get<std::string>(v));
}

size_t linesAbout(const LogCapture& log, const std::string& key) {
  size_t n = 0;
  for (const auto& line : log.lines()) n += line.level == LogLevel::Error && line.text.find('"' + key + '"') != std::string::npos;
  return n;
}

}  // namespace

TEST_F(GameTest, StoredNumbersAreReadIntoTheirRangeWhicheverTypeTheyWereStoredAs) {
  struct Case {
    const char* key;
    Stored stored;
    int64_t (*read)();
    int64_t expected;
    bool errorLine;
  };
  const Case cases[] = {
      {"level_unlock", std::string("5"), [] { return int64_t{PrefData::level_unlock()}; }, 5, false},
      {"level_unlock", std::string(" +7 "), [] { return int64_t{PrefData::level_unlock()}; }, 7, false},
      {"level_unlock", std::string("five"), [] { return int64_t{PrefData::level_unlock()}; }, 0, true},
      {"level_unlock", -3, [] { return int64_t{PrefData::level_unlock()}; }, 0, true},
      {"level_unlock", INT32_MAX, [] { return int64_t{PrefData::level_unlock()}; }, PrefData::kMaxLevels - 1, true},
      {"animal_level", 99, [] { return int64_t{PrefData::animal_level()}; }, 15, true},
      {"human_level", 0, [] { return int64_t{PrefData::human_level()}; }, 1, true},
      {"human_level", std::string("3"), [] { return int64_t{PrefData::human_level()}; }, 3, false},
      {"animal_spawn_count", INT32_MAX, [] { return int64_t{PrefData::animal_spawn_count()}; }, INT32_MAX - 1, true},
      {"long_coin", 77, [] { return PrefData::long_coin(); }, 77, false},
      {"long_coin", -77, [] { return PrefData::long_coin(); }, 0, true},
      {"long_coin", std::string("2052344"), [] { return PrefData::long_coin(); }, 2052344, false},
      {"gem", -7, [] { return int64_t{PrefData::gem()}; }, 0, true},
      {"gem", std::string("12"), [] { return int64_t{PrefData::gem()}; }, 12, false},
      {"gem", std::string("1e3"), [] { return int64_t{PrefData::gem()}; }, 0, true},
      {"key_count", 1'000'000, [] { return int64_t{LuckyBoxPopup::key_count()}; }, 3, true},
      {"key_count", -2, [] { return int64_t{LuckyBoxPopup::key_count()}; }, 0, true},
      {"key_count", std::string("2"), [] { return int64_t{LuckyBoxPopup::key_count()}; }, 2, false},
      {"rate_gdpr", std::string("1"), [] { return int64_t{PopupGDPR::rate_gdpr()}; }, 1, false},
      {"ads_count", -4, [] { return int64_t{AdsAdapter::adscount()}; }, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    store(c.key, c.stored);
    LogCapture log;
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(c.read(), c.expected);
    EXPECT_EQ(linesAbout(log, c.key), c.errorLine ? 1u : 0u) << "one line per stored value, not per read";
    PlayerPrefs::DeleteKey(c.key);
  }
}

// Tier 99 made the unit price 2^102 converted to 64 bits: a negative price, so buying paid coins.
TEST_F(GameTest, OutOfRangeTiersAndCountsNeverMakeBuyingPay) {
  PrefData::set_current_team(team({{0, 0, 0}, {1, 0, 1}}));
  PlayerPrefs::SetInt("animal_level", 99);
  PlayerPrefs::SetInt("human_level", 99);
  PlayerPrefs::SetInt("human_spawn_count", INT32_MAX);
  PrefData::set_level_unlock(30);
  PrefData::set_long_coin(1'000'000);
  startGame();
  EXPECT_EQ(lc().price_animal, 262'000) << "2^(15 + 3), rounded as its text shows it";
  EXPECT_GT(lc().price_human, 0);
  EXPECT_LE(lc().price_human, LevelControl::kMaxUnitPrice);
  for (int i = 0; i < 3; ++i) {
    const int64_t before = PrefData::long_coin();
    lc().BuyAnimal();
    lc().BuyBow();
    lc().BuyAnimal2();
    lc().BuyBow2();
    EXPECT_LE(PrefData::long_coin(), before);
    EXPECT_GE(PrefData::long_coin(), 0);
  }
}

TEST_F(GameTest, WalletsStopAtTheirLimitInsteadOfWrapping) {
  startGame();
  PrefData::set_long_coin(INT64_MAX - 10);
  meta::payCoins(1000);
  EXPECT_EQ(PrefData::long_coin(), INT64_MAX);
  PrefData::set_gem(-5);
  EXPECT_EQ(PrefData::gem(), 0) << "a wallet is never stored negative";
}

// The gem reward of a win on a wallet near 2^31 - 1 wrapped it to -2,147,483,613.
TEST_F(GameTest, AWinOnAFullGemWalletKeepsItFull) {
  PrefData::set_current_team(team({{0, 6, 2}, {0, 6, 1}, {1, 6, 7}}));
  PrefData::set_level_unlock(2);
  PrefData::set_gem(INT32_MAX - 5);
  startGame();
  advance(1.0);
  tap(lc().btn_start);
  ASSERT_TRUE(fightUntilDecided());
  ASSERT_EQ(lc().winstatus, winstatus::win);
  advance(7.2);
  WinPopup* popup = UIController::instace->winPopup;
  ASSERT_TRUE(popup->btn_next->activeInHierarchy());
  tap(popup->btn_next);
  EXPECT_EQ(PrefData::gem(), INT32_MAX);
}

// "level_unlock" kept as text that is no number read as 0, and the first level's tutorial then
// replaced 2,052,344 coins with its 30 starting coins.
TEST_F(GameTest, AnUnreadableStoredLevelNeverResetsTheCoins) {
  struct Case {
    Stored level;
    int64_t coins;
  };
  const Case cases[] = {{std::string("five"), 2'052'344}, {std::string("5"), 2'052'344}, {0, 30}};
  for (const Case& c : cases) {
    store("level_unlock", c.level);
    PrefData::set_long_coin(2'052'344);
    startGame();
    EXPECT_EQ(PrefData::long_coin(), c.coins);
  }
}

// A team of 100,000 nested arrays crashed every start: the error line printed the entry through a
// recursive dump. It is refused as a whole, in one line, and the new team replaces it.
TEST_F(GameTest, ADeeplyNestedSavedTeamIsRepairedOnce) {
  const std::string deep = R"({"positions":[)" + std::string(100'000, '[') + std::string(100'000, ']') + "]}";
  PrefData::set_current_team(deep);
  {
    LogCapture log;
    startGame();
    EXPECT_EQ(lc().allies.size(), 1u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Saved team cannot be read (nested deeper than 8 levels)"));
    size_t teamLines = 0;
    for (const auto& line : log.lines()) teamLines += line.level == LogLevel::Error && line.text.find("team") != std::string::npos;
    EXPECT_EQ(teamLines, 1u);
  }
  ASSERT_TRUE(current_team::fromJson(PrefData::current_team()).has_value()) << "the save is mended";
  LogCapture log;
  startGame();
  EXPECT_EQ(log.count(LogLevel::Error), 0u);
}
