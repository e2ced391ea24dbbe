/*
 * Checks how saved progress is turned into stored entries and back, including text that isn't a
 * valid number. The tests write through PrefData and read the raw entry through PlayerPrefs, or
 * the other way round, so both the key and the stored form are pinned. PlayerPrefs works on one
 * globally bound store, which the fixture binds before a test and unbinds after it. Calling reopen
 * in between makes later reads come from the file.
 */
#include "game/PrefData.h"

#include <climits>

#include <gtest/gtest.h>

#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/TeamData.h"

namespace {

using engine::PlayerPrefs;
using engine::SettingsStore;

// A player-prefs store on a real file, so that "survives a restart" can reopen it.
class PrefDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setConsole(false);
    reopen();
  }
  // The console switch, the clock and the binding are shared by the whole process, so a setting
  // left behind would reach later tests.
  void TearDown() override {
    PlayerPrefs::bind(nullptr);
    engine::WallClock::reset();
    engine::Log::setConsole(true);
  }
  // The order matters: unbinding first keeps PlayerPrefs from pointing at a destroyed store, and
  // the old store must be gone before the same file is opened again. On the first call there is no
  // store and the reset does nothing.
  void reopen() {
    PlayerPrefs::bind(nullptr);
    store_.reset();  // commits what is pending
    store_ = SettingsStore::open(dir_ / "settings.sqlite3");
    PlayerPrefs::bind(store_.get());
  }

  // Declared before store_ so that it is destroyed after it: the store still has its directory
  // when it closes.
  testing_support::TempDir dir_;
  std::unique_ptr<SettingsStore> store_;
};

TEST_F(PrefDataTest, FreshInstallationReadsTheDefaults) {
  EXPECT_EQ(PrefData::level_unlock(), 0);
  EXPECT_EQ(PrefData::animal_level(), 1);
  EXPECT_EQ(PrefData::human_level(), 1);
  EXPECT_EQ(PrefData::animal_spawn_count(), 0);
  EXPECT_EQ(PrefData::human_spawn_count(), 0);
  EXPECT_EQ(PrefData::current_team(), "");
  EXPECT_EQ(PrefData::long_coin(), 0);
  EXPECT_EQ(PrefData::gem(), 0);
  EXPECT_EQ(PrefData::sound(), 1);
  EXPECT_EQ(PrefData::music(), 1);
  EXPECT_FALSE(PrefData::rated());
  EXPECT_EQ(PrefData::login_day(), -1);
  EXPECT_EQ(PrefData::day_claimed(), -1);
  EXPECT_EQ(PrefData::day_count_from_install(), -1);
  EXPECT_EQ(PrefData::vibrate(), 1);
}

TEST_F(PrefDataTest, EveryPropertyUsesItsOwnKey) {
  PrefData::set_level_unlock(3);
  PrefData::set_animal_level(4);
  PrefData::set_human_level(5);
  PrefData::set_animal_spawn_count(6);
  PrefData::set_human_spawn_count(7);
  PrefData::set_gem(8);
  PrefData::set_sound(0);
  PrefData::set_music(0);
  PrefData::set_rated(true);
  PrefData::set_login_day(9);
  PrefData::set_day_claimed(10);
  PrefData::set_day_count_from_install(11);
  reopen();
  // The fallback of -100 matches no expected value, so a missing key fails. Note that rated is
  // kept under "rate_use".
  const std::pair<const char*, int32_t> stored[] = {
      {"level_unlock", 3}, {"animal_level", 4}, {"human_level", 5}, {"animal_spawn_count", 6},
      {"human_spawn_count", 7}, {"gem", 8}, {"sound", 0}, {"music", 0}, {"rate_use", 1},
      {"login_day", 9}, {"day_claimed", 10}, {"day_count_from_install", 11}};
  for (const auto& [key, value] : stored) EXPECT_EQ(PlayerPrefs::GetInt(key, -100), value) << key;
  EXPECT_TRUE(PrefData::rated());
  PlayerPrefs::SetInt("rate_use", 2);  // any non-zero counts as rated
  EXPECT_TRUE(PrefData::rated());
  PrefData::set_rated(false);
  EXPECT_EQ(PlayerPrefs::GetInt("rate_use", -1), 0);
}

// Surrounding whitespace is dropped, one leading plus is allowed, and the rest must be digits that
// fit 64 bits. So " +12 " gives 12, while "+-12" gives 0 because a minus follows the plus. Too
// large a number also reads as 0, not as the limit.
TEST_F(PrefDataTest, WalletReadsOnlyNonNegativeDecimalText) {
  const std::pair<const char*, int64_t> cases[] = {
      {"", 0},
      {"1234", 1234},
      {"-5", 0},
      {"abc", 0},
      {"12abc", 0},
      {" 12", 12},
      {"12 ", 12},
      {"\t 12\n", 12},
      {"+12", 12},
      {" +12 ", 12},
      {"1 2", 0},
      {"++12", 0},
      {"+-12", 0},
      {"+", 0},
      {"  ", 0},
      {"0x10", 0},
      {"1.5", 0},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", 0},  // one past the largest 64-bit value
  };
  for (const auto& [text, coins] : cases) {
    PlayerPrefs::SetString("long_coin", text);
    EXPECT_EQ(PrefData::long_coin(), coins) << '"' << text << '"';
  }
  PlayerPrefs::SetInt("long_coin", 77);  // a number kept as an integer entry is still that number
  EXPECT_EQ(PrefData::long_coin(), 77);
}

// Empty text counts as no coins and stays silent; refused text reads as 0 too, but with an error
// line.
TEST_F(PrefDataTest, AnUnreadableWalletLeavesAnErrorLine) {
  const std::pair<const char*, bool> cases[] = {{"", false}, {"42", false}, {" +42 ", false}, {"abc", true}, {"-5", true}};
  for (const auto& [text, error] : cases) {
    PlayerPrefs::SetString("long_coin", text);
    engine::LogCapture log;
    PrefData::long_coin();
    EXPECT_EQ(log.contains(engine::LogLevel::Error, "long_coin"), error) << '"' << text << '"';
  }
}

// The wallet is kept as decimal text because an integer entry has 32 bits: 5,000,000,000 would
// wrap to 705,032,704.
TEST_F(PrefDataTest, WalletAboveThirtyTwoBitsSurvivesARestart) {
  PrefData::set_long_coin(5'000'000'000);
  EXPECT_EQ(PlayerPrefs::GetString("long_coin"), "5000000000");
  reopen();
  EXPECT_EQ(PrefData::long_coin(), 5'000'000'000);
  PrefData::set_long_coin(INT64_MAX);
  reopen();
  EXPECT_EQ(PrefData::long_coin(), INT64_MAX);
}

// The stamp counts minutes from the start of year one: 739,971 full days of 1,440 minutes plus 480
// for 08:00 make 1,065,558,720. Unreadable text is treated like a missing stamp and gives the
// current time, by then 120 minutes later.
TEST_F(PrefDataTest, LoginTimeIsLocalMinutesAndMissingMeansNow) {
  ASSERT_TRUE(engine::WallClock::setLocalNow("2026-12-22T08:00:00"));
  EXPECT_EQ(PrefData::get_login_time(), 1065558720);  // no stamp yet: no time away
  PrefData::set_login_time();
  EXPECT_EQ(PlayerPrefs::GetString("login_time"), "1065558720");

  engine::WallClock::applyCommand("+2h");
  EXPECT_EQ(PrefData::get_login_time(), 1065558720);  // the stored stamp, not the clock
  PlayerPrefs::SetString("login_time", "not a number");
  EXPECT_EQ(PrefData::get_login_time(), 1065558720 + 120);
}

TEST_F(PrefDataTest, SavedTeamRoundTripsThroughTheStore) {
  current_team team;
  team.positions = {{0, 0, 2}, {1, 14, 0}, {0, 3, 14}};
  PrefData::set_current_team(team.toJson());
  reopen();
  EXPECT_EQ(PrefData::current_team(),
            R"({"positions":[{"type":0,"evolution":0,"index_pos":2},{"type":1,"evolution":14,"index_pos":0},)"
            R"({"type":0,"evolution":3,"index_pos":14}]})");
  const auto back = current_team::fromJson(PrefData::current_team());
  // Dereferencing an empty optional is undefined, so the test must stop here if the text can't be
  // parsed.
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, team);
}

}  // namespace
