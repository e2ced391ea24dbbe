// The ring around the battle played only through the automation interface: a lost level 4 into
// the free bonus level and back, and a won first level with its multiplied reward by video.
#include "ScriptFixture.h"
#include "game/PrefData.h"

namespace {
using nlohmann::json;
}

// Adds a send-then-read rhythm to the script fixture: step() sends lines and reads back one state,
// and until() repeats short waits until a state satisfies a condition. The tests compare those
// JSON states and touch the game directly only to set preferences before it starts.
class ResultScript : public ScriptTest {
 protected:
  // Appends a dump to the given lines and returns the last state printed. An output line that does
  // not begin with "STATE " fails the test, so a refused tap or an unknown command is caught here.
  // With no state at all the result is a null JSON value.
  json step(const std::string& lines) {
    auto out = run(lines + "\ndump\n");
    for (const std::string& l : out) EXPECT_EQ(l.rfind("STATE ", 0), 0u) << l;
    auto s = states(out);
    return s.empty() ? json() : s.back();
  }
  // Polls in steps of half a scripted second. The first state comes from a bare dump, so a
  // condition that already holds costs no game time. `seconds` limits the waits asked for: 90
  // allows at most 180 of them. On timeout the expectation fails but the last state is still
  // returned, and the caller carries on with it.
  json until(const std::function<bool(const json&)>& done, double seconds) {
    json s = step("");
    for (double t = 0; !done(s) && t < seconds; t += 0.5) s = step("wait 0.5");
    EXPECT_TRUE(done(s)) << s.dump();
    return s;
  }
  // The result popup with its next button revealed.
  static bool resultReady(const json& s) { return has(s["popups"], "WinPopup") && s["labels"].contains("txt_next"); }
};

TEST_F(ResultScript, LostLevelFourThroughTheFreeBonusLevelAndBack) {
  const std::string saved = team({{0, 0, 2}});
  PrefData::set_current_team(saved);
  // The stored level counts from 0, so 3 is the level shown as 4.
  PrefData::set_level_unlock(3);
  PrefData::set_long_coin(100);
  PrefData::set_rated(true);  // no rating offer over the result
  startGame();

  json s = step("wait 1\ntap btn_start");
  s = until(resultReady, 90);
  EXPECT_EQ(s["winstatus"], "lose");
  EXPECT_EQ(s["labels"]["lose_obj"], "失败");
  EXPECT_EQ(s["labels"]["txt_next"], "不,谢谢");
  ASSERT_TRUE(s["bar"].is_object()) << "the bonus bar shows after a loss at level 4";
  EXPECT_EQ(s["bar"]["x10Coin"], 2.0);

  // Turning down the multiplied reward opens the bonus offer. The free label is present and the
  // video label absent, so entry costs no ad this time.
  s = step("tap WinPopup/btn_next\nwait 1");
  EXPECT_EQ(s["popups"], json::array({"BonusLevelPopup"}));
  EXPECT_EQ(s["labels"]["btn_go_free/text"], "免费进入");
  EXPECT_FALSE(s["labels"].contains("btn_go_by_video/text"));

  s = step("tap BonusLevelPopup/btn_go_free\nwait 1");
  EXPECT_EQ(s["popups"], json::array());
  EXPECT_EQ(s["txt_level"], "BILLIONAIRE LEVEL");
  ASSERT_TRUE(s["bonus_level"].is_object());
  EXPECT_EQ(s["bonus_level"]["linked"], 0);
  EXPECT_EQ(s["allies"], json::array());
  // The layout's unit count is read from the state, because both the linked count and the merged
  // tier below depend on it.
  const int units = s["bonus_level"]["units"];

  s = step("sweep\nwait 1.5");
  EXPECT_EQ(s["bonus_level"]["linked"], units);
  EXPECT_EQ(s["bonus_level"]["merged"], true);
  ASSERT_EQ(s["allies"].size(), 1u);
  // Five units must merge into tier 6 and six into tier 7; for another count the test expects tier
  // 8.
  EXPECT_EQ(s["allies"][0]["tier"], units == 5 ? 6 : units == 6 ? 7 : 8);

  s = step("tap btn_start");
  s = until(resultReady, 120);
  EXPECT_EQ(s["winstatus"], "win");
  EXPECT_EQ(s["bar"]["x10Coin"], 3.5) << "level 4's win factor plus the first bonus level's 2";
  EXPECT_EQ(s["labels"]["txt_x10"], "看广告获得十亿硬币 x100");
  // Taken after the win has paid out, so the comparison below isolates what the next button does.
  const int64_t coins = s["coins"];

  s = step("tap WinPopup/btn_next\nwait 1.5");
  EXPECT_EQ(s["popups"], json::array());
  EXPECT_EQ(s["bonus_level"], nullptr);
  // Winning the bonus level does not count as passing level 4: the stored level stays 3 and the
  // team saved before the loss returns in place of the merged unit.
  EXPECT_EQ(s["level_unlock"], 3);
  EXPECT_EQ(s["txt_level"], "关卡 4");
  EXPECT_EQ(s["team"], json::parse(saved));
  EXPECT_EQ(s["coins"], coins) << "the next button adds no coins";
}

// After a loss from level index 6 on the wheel opens by itself at the next load, but never over
// the bonus level that the loss leads to.
TEST_F(ResultScript, NoStartUpPopupOpensOverTheBonusLevel) {
  PrefData::set_current_team(team({{0, 0, 2}}));
  PrefData::set_level_unlock(6);
  PrefData::set_long_coin(100);
  PrefData::set_rated(true);
  startGame();
  json s = step("wait 1\ntap btn_start");
  s = until(resultReady, 90);
  ASSERT_EQ(s["winstatus"], "lose");
  s = step("tap WinPopup/btn_next\nwait 1\ntap BonusLevelPopup/btn_go_free");
  ASSERT_TRUE(s["bonus_level"].is_object());
  for (int i = 0; i < 6; ++i) {
    s = step("wait 0.5");
    EXPECT_EQ(s["popups"], json::array()) << "after " << (i + 1) * 0.5 << " s of the bonus level";
  }
}

TEST_F(ResultScript, WonFirstLevelTakesTheMultipliedRewardByVideo) {
  startGame();
  json s = step("ads complete\nwait 0.5\ntap buy_human\nwait 2\ndrag 2 12\nwait 1");
  // Read after the purchase, so the price of the unit does not distort the battle's earnings.
  const int64_t start = s["coins"];
  s = step("tap btn_start");
  s = until(resultReady, 120);
  ASSERT_EQ(s["winstatus"], "win");
  const int64_t afterBattle = s["coins"];
  EXPECT_GT(afterBattle, start) << "hits pay coins";
  EXPECT_EQ(s["labels"]["txt_coin_level"], "+" + std::to_string(afterBattle - start));
  ASSERT_TRUE(s["bar"].is_object());
  EXPECT_EQ(s["bar"]["x10Coin"], 1.0) << "level 1 keeps the starting multiplier";

  s = step("tap WinPopup/btn_bonus_coin\nwait 0.5");
  const int64_t afterVideo = s["coins"];
  const int64_t paid = afterVideo - afterBattle;
  const int64_t base = afterBattle - start;
  // The multiplier depends on where the bar stands at the tap, so three results are accepted. With
  // a base of 40 the video must add exactly 80, 120 or 200 on top of the 40 already paid.
  EXPECT_TRUE(paid == 2 * base || paid == 3 * base || paid == 5 * base) << paid << " for a base of " << base;
  EXPECT_EQ(s["toast"]["text"], "+" + std::to_string(paid) + " 硬币");
  EXPECT_EQ(s["labels"]["txt_next"], "继续");
  EXPECT_EQ(s["bar"], nullptr) << "the bar hides once the bonus is taken";

  s = step("tap WinPopup/btn_next\nwait 1.5");
  EXPECT_EQ(s["coins"], afterVideo) << "the next button adds no coins";
  EXPECT_EQ(s["gems"], 10);
  EXPECT_EQ(s["level_unlock"], 1);
  EXPECT_EQ(s["txt_level"], "关卡 2");
}
