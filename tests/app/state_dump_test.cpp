#include "ScriptFixture.h"
#include "game/PrefData.h"
#include "meta/NotiPopup.h"
#include "meta/UIController.h"

TEST_F(ScriptTest, StateOfANewPlayersFirstLevel) {
  startGame();
  nlohmann::json s = dump();
  std::vector<std::string> keys;
  for (auto it = s.begin(); it != s.end(); ++it) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> expected = {"allies", "bar", "bin", "bonus_level", "coins", "cur_level", "drop_target", "enemies", "frame", "gems", "keys", "labels", "level_unlock",
                                       "popups", "price_animal", "price_human", "scene", "team", "time", "toast", "txt_level",
                                       "visible", "wheel", "winstatus"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(s["bar"], nullptr) << "no result popup";
  EXPECT_EQ(s["bonus_level"], nullptr);
  EXPECT_EQ(s["wheel"], nullptr) << "no wheel open";
  EXPECT_EQ(s["bin"], nullptr) << "no unit held";
  EXPECT_EQ(s["scene"], "Home");
  EXPECT_EQ(s["frame"], engine_->frameCount());
  EXPECT_EQ(s["level_unlock"], 0);
  EXPECT_EQ(s["cur_level"], 1);
  EXPECT_EQ(s["txt_level"], "关卡 1");
  EXPECT_EQ(s["coins"], 30);
  EXPECT_EQ(s["price_animal"], 0);
  EXPECT_EQ(s["winstatus"], "none");
  EXPECT_EQ(s["team"], nlohmann::json::parse(R"({"positions":[{"type":0,"evolution":0,"index_pos":2}]})"));
  ASSERT_EQ(s["allies"].size(), 1u);
  nlohmann::json ally = s["allies"][0];
  ASSERT_TRUE(ally["rect"].is_array() && ally["rect"].size() == 4u) << "where the figure is drawn";
  EXPECT_GT(ally["rect"][2], 20) << "its width in pixels";
  ally.erase("rect");
  EXPECT_EQ(ally, nlohmann::json::parse(R"({"kind":"animal","tier":1,"cell":2,"hp":1000,"curhp":0,"dead":false})"));
  EXPECT_EQ(s["enemies"].size(), content_->levels.levels[0].enemies.size());
  EXPECT_TRUE(s["enemies"][0]["cell"].is_null());
  EXPECT_EQ(s["labels"]["txt_level"], "关卡 1");
  EXPECT_EQ(s["labels"]["btn_start/text"], "开始");
  EXPECT_EQ(s["popups"], nlohmann::json::array());
  EXPECT_TRUE(s["toast"].is_null());

  // A refused start shows its toast; a damaged saved team is shown as the text it is.
  advance(0.5);
  lc().StartBattle();
  PrefData::set_current_team("{not json");
  s = dump();
  EXPECT_EQ(s["toast"], nlohmann::json::parse(R"({"text":"Follow the hand instructions","success":false})"));
  EXPECT_EQ(s["team"], "{not json");
}

TEST_F(ScriptTest, OpenPopupsTheirLabelsAndTheFallenUnits) {
  // Evolution 4 on cell 0 must show up below as tier 5, and stored level 5 as level 6.
  PrefData::set_current_team(R"({"positions":[{"type":1,"evolution":4,"index_pos":0}]})");
  PrefData::set_level_unlock(5);
  startGame();
  nlohmann::json before = dump();
  EXPECT_TRUE(has(before["visible"], "btn_start"));
  EXPECT_EQ(before["txt_level"], "关卡 6");
  lc().allies.front()->Dead();  // falls as in battle: reported to the controller, which decides the loss
  UIController::instace->winPopup->ShowResult(false);
  frames(2);
  nlohmann::json s = dump();
  EXPECT_EQ(s["popups"], nlohmann::json::array({"WinPopup"}));
  EXPECT_EQ(s["winstatus"], "lose");
  // A fallen unit stays in the list with its cell and tier; only the dead flag tells it apart.
  ASSERT_EQ(s["allies"].size(), 1u);
  EXPECT_EQ(s["allies"][0]["dead"], true);
  EXPECT_EQ(s["allies"][0]["cell"], 0);
  EXPECT_EQ(s["allies"][0]["tier"], 5);
  EXPECT_EQ(s["labels"]["lose_obj"], "失败");
  EXPECT_TRUE(s["labels"].contains("txt_gem")) << "the HUD's gem counter";
}
