// The game scene's components share one level model: the units and the grid report to it, and the
// HUD shows what it announces.
#include "GameFixture.h"

#include "engine/ui/Graphic.h"
#include "game/LevelModel.h"
#include "game/PrefData.h"
#include "meta/MetaActions.h"
#include "meta/NotiPopup.h"
#include "meta/PanelGem.h"
#include "units/Tutorial.h"

// The comparisons are by address: a unit holding a different LevelModel would report its death to
// registries the controller doesn't read.
TEST_F(GameTest, TheSceneHandsOneModelToTheGridTheTutorialAndEveryUnit) {
  engine::PlayerPrefs::SetString("current_team", team({{0, 0, 2}, {1, 0, 4}}));
  startGame();
  LevelModel& m = lc().model();
  EXPECT_EQ(lc().grid->model, &m);
  EXPECT_EQ(lc().tutorial->model, &m);
  // Two team entries must give two allies, and the enemies may not be empty, or the loops below
  // would pass without checking a unit.
  ASSERT_EQ(lc().allies.size(), 2u);
  ASSERT_FALSE(lc().enemies.empty());
  for (Ally* a : lc().allies) EXPECT_EQ(a->model, &m);
  for (Enemy* e : lc().enemies) EXPECT_EQ(e->model, &m);
  EXPECT_EQ(&lc().allies, &m.allies) << "the controller's registries are the model's";
}

TEST_F(GameTest, TheHudShowsWhatTheModelAnnounces) {
  engine::PlayerPrefs::SetString("current_team", team({{0, 0, 2}, {1, 0, 4}}));
  startGame();
  LevelModel& m = lc().model();
  UIController& ui = *UIController::instace;
  m.Notify("no room", false);
  EXPECT_TRUE(ui.NotiPopup->visible());
  EXPECT_EQ(ui.NotiPopup->txtNoti->text, "no room");
  m.AddGems(7);
  // The panel counts up to the new total, so its text is read only after 1.5 seconds.
  advance(1.5);
  EXPECT_EQ(ui.panelGem->txtCoin->text, "7") << "the gem panel counted to the new total";
  m.SetPrices(1000, 10);
  EXPECT_EQ(ui.coin_add_video, 2 * 1000) << "the add-coins offer follows the prices";
}

TEST_F(GameTest, AMoveOnTheGridIsStoredThroughTheModel) {
  engine::PlayerPrefs::SetString("current_team", team({{0, 0, 2}, {1, 0, 4}}));
  engine::PlayerPrefs::SetInt("level_unlock", 3);
  startGame();
  int moves = 0;
  auto s = lc().model().on<level_events::UnitMoved>([&](level_events::UnitMoved& e) {
    ++moves;
    EXPECT_EQ(e.from, 2);
    EXPECT_EQ(e.to, 7);
  });
  // The unit of type 0 goes from cell 2 to the free cell 7. The saved entry keeps its place in the
  // list and only its index_pos changes, while the unit on 4 is untouched.
  drag(2, 7);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(PrefData::current_team(), team({{0, 0, 7}, {1, 0, 4}}));
}

TEST_F(GameTest, ARewardPaidByAPopupIsStoredThroughTheModelAndFliesFromWhereItWasEarned) {
  startGame();
  std::vector<level_events::WalletChanged> seen;
  // Subscribing after startGame keeps wallet changes made during the start out of seen. The
  // balance is read just as late, because starting the first level replaces the coins with its 30.
  auto s = lc().model().on<level_events::WalletChanged>([&](level_events::WalletChanged& e) { seen.push_back(e); });
  const int64_t before = PrefData::long_coin();
  engine::GameObject* from = UIController::instace->btn_add_coin;
  meta::payCoins(50, from);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].wallet, Wallet::coin);
  EXPECT_EQ(seen[0].total, before + 50);
  EXPECT_EQ(seen[0].from, from);
  EXPECT_EQ(PrefData::long_coin(), before + 50);
}
