/*
 * Drives the shop and the battle controls of a running game scene, then reads back coins, saved
 * team, popups and logged resource calls. A test that needs a certain team saves it through
 * PrefData before startGame, because the scene places its units from there. Values saved later
 * reach prices and buttons through UpdatePrice. Timed steps go through advance, so a result is
 * checked once its popup or camera move has had its time.
 */
#include "GameFixture.h"
#include "engine/ui/Graphic.h"
#include "game/PrefData.h"
#include "meta/NotiPopup.h"
#include "meta/UIController.h"
#include "meta/WinPopup.h"

using namespace engine;


// Apart from the row with count 1, the expected prices fit 2^(tier + level bonus) + 20 x count
// squared. At level index 21 the bonus is 3, so tier 3 and count 4 give 2^6 + 20 x 16 = 384.
TEST_F(GameTest, UnitPriceFollowsTiersCountsAndLevels) {
  startGame();
  struct Case { int level, animalLevel, count; int64_t price; };
  const Case cases[] = {
      {5, 3, 4, 328},    // 2^3 + 20 x 16
      {8, 3, 4, 336},    // +1 tier of level bonus from index 8
      {11, 3, 4, 352},   // +2 from 11
      {21, 3, 4, 384},   // +3 from 21
      {40, 9, 1, 2},     // one unit ever added: always 2
      {3, 1, 16, 5000},  // 2 + 5120 = 5122 is rounded down to what its text shows
  };
  for (const Case& c : cases) {
    PrefData::set_level_unlock(c.level);
    PrefData::set_animal_level(c.animalLevel);
    PrefData::set_animal_spawn_count(c.count);
    lc().UpdatePrice();
    EXPECT_EQ(lc().price_animal, c.price) << "level " << c.level << " tier " << c.animalLevel << " count " << c.count;
  }
  // The label still shows the last row's price, so the 5000 row must stay last.
  EXPECT_EQ(lc().txt_animal->text, "5K");
}

TEST_F(GameTest, EachPurchaseRecomputesThePriceBeforeItsOwnUnitCounts) {
  PrefData::set_current_team(team({{0, 0, 0}, {0, 0, 1}}));
  PrefData::set_animal_spawn_count(2);
  PrefData::set_level_unlock(3);
  PrefData::set_long_coin(1000);
  startGame();
  ASSERT_EQ(lc().price_animal, 82);
  std::vector<int64_t> paid;
  for (int i = 0; i < 4; ++i) {
    int64_t before = PrefData::long_coin();
    ASSERT_TRUE(lc().buy_animal->activeInHierarchy());
    tap(lc().buy_animal);
    paid.push_back(before - PrefData::long_coin());
  }
  // The price is recomputed before the count goes up, so it lags one unit behind. Count 2 gives 2
  // + 20 x 4 = 82, the first purchase computes 82 again, and the next two give 2 + 20 x 9 = 182
  // and 2 + 20 x 16 = 322. The coins run 1000, 918, 836, 654, 332.
  EXPECT_EQ(paid, (std::vector<int64_t>{82, 82, 182, 322}));
  EXPECT_EQ(lc().allies.size(), 6u);
  EXPECT_EQ(PrefData::animal_spawn_count(), 6);
  EXPECT_EQ(current_team::fromJson(PrefData::current_team())->positions.size(), 6u);
  PrefData::set_long_coin(0);
  lc().UpdatePrice();
  EXPECT_FALSE(lc().buy_animal->activeSelf());
  EXPECT_TRUE(lc().notbuy_animal->activeSelf());
  // Called directly because the hidden button cannot be tapped; the method has to refuse by
  // itself.
  lc().BuyAnimal();
  EXPECT_EQ(UIController::instace->NotiPopup->txtNoti->text, "Not enough money");
}

TEST_F(GameTest, BigPurchasePlacesTierFourOrSeven) {
  PrefData::set_current_team(team({{0, 0, 0}, {1, 0, 1}}));
  PrefData::set_animal_spawn_count(2);
  PrefData::set_level_unlock(3);
  struct Case { int64_t coinsPerPrice; ::evolution tier; };
  // 100 prices are 8200 coins and buy tier four for 48 x 82 = 3936, leaving 4264. 700 prices are
  // 57400 coins and buy tier seven for 640 x 82 = 52480, leaving 4920.
  for (Case c : {Case{100, ::evolution::e4}, Case{700, ::evolution::e7}}) {
    PrefData::set_long_coin(82 * c.coinsPerPrice);
    startGame();
    ASSERT_EQ(lc().price_animal, 82);
    ASSERT_TRUE(lc().buy_animal2->activeSelf());
    tap(lc().buy_animal2);
    ASSERT_EQ(lc().allies.size(), 3u);
    EXPECT_EQ(lc().allies.back()->evolution, c.tier);
    int64_t factor = c.tier == ::evolution::e7 ? 640 : 48;
    EXPECT_EQ(PrefData::long_coin(), 82 * c.coinsPerPrice - 82 * factor);
    // Both are put back so that the next pass starts from two units and a price of 82 again.
    PrefData::set_current_team(team({{0, 0, 0}, {1, 0, 1}}));
    PrefData::set_animal_spawn_count(2);
  }
}

TEST_F(GameTest, BattleStartRefusalsAndTheBattleView) {
  startGame();  // a new player: the tutorial waits for the guided purchase
  advance(0.5);
  lc().StartBattle();
  NotiPopup* toast = UIController::instace->NotiPopup;
  EXPECT_EQ(toast->txtNoti->text, "Follow the hand instructions");
  EXPECT_FALSE(toast->lastSuccess());
  EXPECT_TRUE(lc().start_ui->activeSelf());

  // An empty list at level index 4, past the guided levels, leaves no allies on the field, so this
  // refusal comes from the missing team and not from the tutorial.
  PrefData::set_current_team(R"({"positions":[]})");
  PrefData::set_level_unlock(4);
  startGame();
  lc().StartBattle();
  EXPECT_EQ(UIController::instace->NotiPopup->txtNoti->text, "Drop an ally");

  PrefData::set_current_team(team({{0, 3, 2}}));
  startGame();
  advance(1.0);
  ASSERT_TRUE(lc().btn_start->activeSelf());
  tap(lc().btn_start);
  EXPECT_FALSE(lc().start_ui->activeSelf());
  EXPECT_FALSE(lc().grid->grid_obj->activeSelf());
  EXPECT_GT(lc().total_enemy_hp, 0);
  advance(1.0);
  EXPECT_TRUE(approx(lc().camera->position(), {0, 16.76f, -11.09f}, 1e-3f));
  EXPECT_TRUE(approx(lc().camera->eulerAngles(), {60, 0, 0}, 1e-2f));
}

TEST_F(GameTest, WinPopupNextPaysGemsAndLoadsTheNextLevel) {
  PrefData::set_current_team(team({{0, 6, 2}, {0, 6, 1}, {1, 6, 7}}));
  PrefData::set_level_unlock(2);
  startGame();
  advance(1.0);
  tap(lc().btn_start);
  ASSERT_TRUE(fightUntilDecided());
  ASSERT_EQ(lc().winstatus, winstatus::win);
  WinPopup* popup = UIController::instace->winPopup;
  // The popup opens between 2.4 and 2.6 s after the battle is decided, so it is checked on both
  // sides of that moment.
  advance(2.4);
  EXPECT_FALSE(popup->isOpen());
  advance(0.2);
  ASSERT_TRUE(popup->isOpen());
  EXPECT_TRUE(WinPopup::isWin);
  advance(4.6);  // the next button appears 3.5 s after the popup
  ASSERT_TRUE(popup->btn_next->activeInHierarchy());
  int gems = PrefData::gem();
  tap(popup->btn_next);
  EXPECT_EQ(PrefData::gem(), gems + content_->levels.levels[2].gem);
  advance(0.7);
  EXPECT_EQ(PrefData::level_unlock(), 3);
  // cur_level counts from 1 and level_unlock from 0, so index 3 is level 4.
  EXPECT_EQ(lc().cur_level, 4);
  EXPECT_EQ(lc().winstatus, winstatus::none);
  EXPECT_EQ(lc().allies.size(), 3u) << "the saved team returns for the next level";
}

TEST_F(GameTest, LostBattleReplaysTheSameLevel) {
  PrefData::set_current_team(team({{0, 0, 2}}));
  PrefData::set_level_unlock(2);
  PrefData::set_long_coin(5);
  startGame();
  advance(1.0);
  tap(lc().btn_start);
  ASSERT_TRUE(fightUntilDecided());
  ASSERT_EQ(lc().winstatus, winstatus::lose);
  advance(3.0);
  WinPopup* popup = UIController::instace->winPopup;
  ASSERT_TRUE(popup->isOpen());
  EXPECT_FALSE(WinPopup::isWin);
  advance(4.6);
  tap(popup->btn_next);
  advance(0.7);
  EXPECT_EQ(PrefData::level_unlock(), 2);
  EXPECT_EQ(lc().cur_level, 3);
}

TEST_F(GameTest, NothingFreeIsLoggedAsAResourceFlow) {
  // The guided first unit is free and a blow of no damage pays nothing: neither is a resource flow,
  // and the warehouse refuses amounts that are not positive.
  startGame();
  advance(0.5);
  // Drops what starting the scene recorded, so the count below covers just the purchase and the
  // two blows.
  orvex::OrvexXJox::Instance().clearRecorded();
  tap(lc().buy_human);
  ASSERT_EQ(lc().allies.size(), 2u);
  Enemy* e = lc().enemies[0];
  e->StartAttack();
  e->TakeDamage(0, false);
  e->TakeDamage(10, false);
  const auto& calls = orvex::OrvexXJox::Instance().resourceCalls();
  ASSERT_EQ(calls.size(), 1u) << "only the paying blow";
  EXPECT_EQ(calls[0].itemType, "enemy_die");
  EXPECT_GT(calls[0].amount, 0);
}
