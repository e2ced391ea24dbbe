// The home screen's popups played through the automation interface: a day later the HUD opens the
// daily reward, which is claimed; the wheel is spun from its HUD button; a unit is bought on the
// summon screen; and a won battle with three keys held opens the lucky box, whose chests are
// opened. STATE is checked after each step.
#include "app/ScriptFixture.h"
#include "game/AnimalLevelData.h"
#include "game/PrefData.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/UIController.h"
#include "platform/Services.h"

namespace {

using nlohmann::json;

class MetaScriptTest : public ScriptTest {
 protected:
  MetaScriptTest() { platform::AdNetwork::install(std::make_shared<platform::LocalAdNetwork>(platform::AdPolicy::complete)); }
  static int count(const json& state, const char* kind, int tier) {
    int n = 0;
    for (const json& a : state["allies"]) n += a["kind"] == kind && a["tier"] == tier ? 1 : 0;
    return n;
  }
  // The last STATE of a script, failing on any error line.
  json last(const std::string& script) {
    std::vector<std::string> lines = run(script);
    for (const std::string& l : lines) EXPECT_EQ(l.rfind("ERROR", 0), std::string::npos) << l;
    auto s = states(lines);
    return s.empty() ? json() : s.back();
  }
};

TEST_F(MetaScriptTest, ADayLaterTheDailyRewardWheelSummonAndChestsArePlayedByTap) {
  PrefData::set_level_unlock(6);
  PrefData::set_login_day(22);  // the fixture's clock stands on 2026-12-22
  PrefData::set_day_count_from_install(2);
  PrefData::set_day_claimed(2);
  PrefData::set_animal_level(2);
  PrefData::set_gem(500);
  PrefData::set_long_coin(1000);
  LuckyBoxPopup::set_key_count(3);
  // A strong team, so that the battle is won.
  PrefData::set_current_team(team({{0, 9, 0}, {0, 8, 1}, {0, 9, 2}, {1, 9, 10}, {1, 8, 11}}));
  engine_->time().runTime = 700;  // the daily popup opens only in a run older than 600 s

  run("clock +1d");
  startGame();

  // The level load finds the new day: the calendar opens on day 3.
  json s = last("wait 2\ndump");
  ASSERT_TRUE(has(s["popups"], "DailyRewardPopup")) << s["popups"].dump();
  EXPECT_EQ(s["labels"]["day3/text"], "第3天");
  const size_t units = s["allies"].size();
  s = last("tap DailyRewardPopup/btn_claim\nwait 1\ndump");
  EXPECT_EQ(s["allies"].size(), units + content_->meta.daily_rewards[2].items.size());
  EXPECT_EQ(s["toast"]["text"], "Congra, you got some allies!");
  EXPECT_EQ(PrefData::day_claimed(), 3);
  s = last("tap DailyRewardPopup/btn_close\nwait 0.5\ndump");
  EXPECT_FALSE(has(s["popups"], "DailyRewardPopup"));

  // The wheel button offers a free spin (600 s have passed); the spin pays a coin or a key segment.
  s = last("tap btn_lucky_wheel\nwait 0.5\ndump");
  ASSERT_TRUE(has(s["popups"], "LuckyWheelPopup"));
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(s["labels"].contains("txt_reward" + std::to_string(k))) << s["labels"].dump();
  const int64_t coins = s["coins"];
  s = last("tap LuckyWheelPopup/btn_spin\nwait 4.5\ndump");
  const LuckyWheelPopup& wheel = *UIController::instace->luckyWheelPopup;
  const LuckyReward won = wheel.rewards[static_cast<size_t>(wheel.last_result)];
  EXPECT_NE(won.priority, 0);
  EXPECT_EQ(s["coins"], won._type == LuckyReward::type::coin ? coins + won.count : coins);
  EXPECT_EQ(s["keys"], 3);  // a key prize cannot raise three keys
  s = last("tap LuckyWheelPopup/btn_close\nwait 0.5\ndump");
  EXPECT_FALSE(has(s["popups"], "LuckyWheelPopup"));

  // The summon screen sells an e3 animal (one tier above the best) for its gem price and closes.
  s = last("tap btn_summon\nwait 0.5\ndump");
  ASSERT_TRUE(has(s["popups"], "SummonPopup"));
  const int e3 = count(s, "animal", 3);
  s = last("tap SummonPopup/animal_e3\nwait 8\ndump");  // after the close-up of the new unit
  EXPECT_EQ(s["gems"], 500 - content_->units.animal_levels[2].cost_gem);
  EXPECT_EQ(count(s, "animal", 3), e3 + 1);
  EXPECT_FALSE(has(s["popups"], "SummonPopup"));

  // A won battle with three keys held opens the lucky box; three keys open three chests.
  s = last("tap btn_start\nwait 45\ndump");
  ASSERT_TRUE(has(s["popups"], "LuckyBoxPopup")) << s["popups"].dump() << " " << s["winstatus"];
  const int64_t before = s["coins"];
  const auto& amounts = UIController::instace->luckyBoxPopup->coin_rewards;
  s = last("tap LuckyBoxPopup/box0\ntap LuckyBoxPopup/box4\ntap LuckyBoxPopup/box8\ndump");
  EXPECT_EQ(s["keys"], 0);
  EXPECT_EQ(s["coins"], before + amounts[0] + amounts[4] + amounts[8]);
  EXPECT_EQ(s["labels"]["txt_coin4"], std::to_string(amounts[4]));
  EXPECT_FALSE(s["labels"].contains("txt_coin1"));
  s = last("tap LuckyBoxPopup/box1\ndump");
  EXPECT_EQ(s["toast"]["text"], "Collect more keys");
  EXPECT_EQ(s["coins"], before + amounts[0] + amounts[4] + amounts[8]);
  s = last("tap LuckyBoxPopup/btn_close\nwait 1\ndump");
  EXPECT_TRUE(has(s["popups"], "WinPopup"));
}

}  // namespace
