// The home screen's popups played through the automation interface: a day later the daily reward
// is claimed, the wheel spun, three chests opened with three keys and a unit bought with gems,
// with the STATE line checked after each step.
#include "app/ScriptFixture.h"
#include "game/AnimalLevelData.h"
#include "game/PrefData.h"
#include "meta/DailyReward.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/SummonPopup.h"
#include "meta/UIController.h"
#include "platform/Services.h"

namespace {

using nlohmann::json;

class MetaScriptTest : public ScriptTest {
 protected:
  MetaScriptTest() { platform::AdNetwork::install(std::make_shared<platform::LocalAdNetwork>(platform::AdPolicy::complete)); }
  static int tierCount(const json& state, int tier) {
    int n = 0;
    for (const json& a : state["allies"]) n += a["tier"] == tier ? 1 : 0;
    return n;
  }
  UIController& ui() { return *UIController::instace; }
};

TEST_F(MetaScriptTest, ADayLaterTheDailyRewardWheelChestsAndSummonArePlayedByTap) {
  PrefData::set_level_unlock(6);
  PrefData::set_day_count_from_install(2);
  PrefData::set_day_claimed(2);
  PrefData::set_gem(500);
  PrefData::set_long_coin(1000);
  startGame();

  // A day later the calendar opens on day 3 (the HUD passes the stored day count).
  run("clock +1d");
  PrefData::set_day_count_from_install(3);
  ui().dailyRewardPopup->Show(PrefData::day_count_from_install());
  auto steps = states(run("wait 0.5\ndump\ntap DailyRewardPopup/btn_claim\nwait 1\ndump"));
  json s = steps.back();
  const auto& day3 = content_->meta.daily_rewards[2].items;
  EXPECT_TRUE(has(steps.front()["popups"], "DailyReward"));
  EXPECT_EQ(s["allies"].size(), steps.front()["allies"].size() + day3.size());
  EXPECT_EQ(s["toast"]["text"], "Congra, you got some allies!");
  EXPECT_EQ(s["labels"]["day3/text"], "Day 3");
  EXPECT_EQ(PrefData::day_claimed(), 3);
  s = states(run("tap DailyRewardPopup/btn_close\nwait 0.5\ndump")).back();
  EXPECT_FALSE(has(s["popups"], "DailyReward"));

  // The wheel: one free spin pays a coin or a key segment.
  ui().luckyWheelPopup->Show(true);
  s = states(run("wait 0.5\ndump")).back();
  EXPECT_TRUE(has(s["popups"], "LuckyWheelPopup"));
  for (int k = 0; k < 8; ++k) EXPECT_TRUE(s["labels"].contains("txt_reward" + std::to_string(k))) << s["labels"].dump();
  const int64_t coins = s["coins"];
  s = states(run("tap LuckyWheelPopup/btn_spin\nwait 4.5\ndump")).back();
  const LuckyReward won = ui().luckyWheelPopup->rewards[static_cast<size_t>(ui().luckyWheelPopup->last_result)];
  if (won._type == LuckyReward::type::coin)
    EXPECT_EQ(s["coins"], coins + won.count);
  else
    EXPECT_EQ(s["keys"], 1);
  EXPECT_NE(won.priority, 0);
  run("tap LuckyWheelPopup/btn_close\nwait 0.5");

  // Three keys open three chests; a fourth press asks for more keys.
  LuckyBoxPopup::set_key_count(3);
  ui().ShowLuckyBox();
  s = states(run("wait 0.5\ndump")).back();
  EXPECT_TRUE(has(s["popups"], "LuckyBoxPopup"));
  const int64_t before = s["coins"];
  const auto& amounts = ui().luckyBoxPopup->coin_rewards;
  s = states(run("tap LuckyBoxPopup/box0\ntap LuckyBoxPopup/box4\ntap LuckyBoxPopup/box8\ndump")).back();
  EXPECT_EQ(s["keys"], 0);
  EXPECT_EQ(s["coins"], before + amounts[0] + amounts[4] + amounts[8]);
  EXPECT_EQ(s["labels"]["txt_coin4"], std::to_string(amounts[4]));
  EXPECT_FALSE(s["labels"].contains("txt_coin1"));
  s = states(run("tap LuckyBoxPopup/box1\ndump")).back();
  EXPECT_EQ(s["toast"]["text"], "Collect more keys");
  EXPECT_EQ(s["coins"], before + amounts[0] + amounts[4] + amounts[8]);
  run("tap LuckyBoxPopup/btn_close\nwait 0.5");

  // The summon screen sells a tier-2 animal for its gem price.
  ui().summonPopup->Show();
  s = states(run("wait 0.5\ndump")).back();
  EXPECT_TRUE(has(s["popups"], "SummonPopup"));
  const int cost = content_->units.animal_levels[1].cost_gem;
  const int tier2 = tierCount(s, 2);
  s = states(run("tap SummonPopup/animal_e2\nwait 1\ndump")).back();
  EXPECT_EQ(s["gems"], 500 - cost);
  EXPECT_EQ(tierCount(s, 2), tier2 + 1);
}

}  // namespace
