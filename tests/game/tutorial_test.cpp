/*
 * Plays the guided first levels as a new player would and checks after each step which overlay,
 * arrow or button shows. The guidance has a fixed order, a purchase and then a move or a merge,
 * and the start button stays hidden until CompleteTutorial holds. The waits between steps give
 * each hint time to appear.
 */
#include "GameFixture.h"
#include "game/PrefData.h"
#include "units/Tutorial.h"

using namespace engine;

TEST_F(GameTest, FirstLevelGuidesABuyThenAMove) {
  startGame();
  Tutorial* t = lc().tutorial;
  EXPECT_EQ(PrefData::long_coin(), 30) << "the starting coins";
  advance(0.35);
  EXPECT_TRUE(t->fade_button->activeSelf());
  EXPECT_TRUE(lc().buy_human->activeInHierarchy());
  Transform& buy = lc().buy_human->transform();
  EXPECT_TRUE(buy.getChild(buy.childCount() - 1)->gameObject()->activeSelf()) << "the hand";
  EXPECT_FALSE(t->CompleteTutorial());
  advance(2.0);
  EXPECT_FALSE(lc().btn_start->activeSelf());
  // The start button is hidden, so StartBattle is called directly; it must refuse as well while
  // the tutorial is unfinished.
  lc().StartBattle();
  EXPECT_EQ(lc().winstatus, winstatus::none);

  tap(lc().buy_human);
  EXPECT_EQ(PrefData::long_coin(), 30) << "the first unit costs the unset price, 0";
  ASSERT_NE(allyOn(1), nullptr) << "lands on cell 1";
  EXPECT_EQ(lc().price_animal, 2);
  EXPECT_EQ(lc().price_human, 2);
  EXPECT_FALSE(t->fade_button->activeSelf());
  advance(0.6);
  EXPECT_TRUE(t->arrow_move_animal->activeSelf());
  // The starting unit stands on cell 2. Moving it to cell 12 completes the tutorial at once, while
  // the start button is checked one frame later.
  drag(2, 12);
  EXPECT_NE(allyOn(12), nullptr);
  EXPECT_FALSE(t->arrow_move_animal->activeSelf());
  EXPECT_TRUE(t->CompleteTutorial());
  frames(1);
  EXPECT_TRUE(lc().btn_start->activeSelf());
}

TEST_F(GameTest, SecondLevelGuidesAMeleeBuyThenAMergeAndReplaysAreNotGuided) {
  PrefData::set_level_unlock(1);
  PrefData::set_animal_spawn_count(1);
  PrefData::set_human_spawn_count(1);
  // The unit on cell 12 has the type and tier of the one about to be bought, so the two can merge
  // into e2.
  PrefData::set_current_team(R"({"positions":[{"type":0,"evolution":0,"index_pos":12},{"type":1,"evolution":0,"index_pos":1}]})");
  PrefData::set_long_coin(50);
  startGame();
  Tutorial* t = lc().tutorial;
  advance(0.35);
  ASSERT_TRUE(lc().buy_animal->activeInHierarchy());
  EXPECT_FALSE(lc().buy_human->activeInHierarchy());
  tap(lc().buy_animal);
  ASSERT_NE(allyOn(11), nullptr) << "a guided melee purchase lands on cell 11";
  advance(0.6);
  EXPECT_TRUE(t->arrow_merge->activeSelf());
  EXPECT_FALSE(t->CompleteTutorial());
  drag(11, 12);
  EXPECT_EQ(allyOn(12)->evolution, evolution::e2);
  EXPECT_FALSE(t->arrow_merge->activeSelf());
  EXPECT_TRUE(t->CompleteTutorial());

  // Replaying the first level after a win: no coins granted, no overlay.
  PrefData::set_level_unlock(1);
  PrefData::set_long_coin(7);
  // Index 0 lies below the unlocked index 1, which makes this a replay. The odd balance of 7 would
  // reveal a grant of the 30 starting coins.
  lc().LoadLevel(0);
  advance(0.5);
  EXPECT_EQ(PrefData::long_coin(), 7);
  EXPECT_FALSE(t->fade_button->activeSelf());
}

TEST_F(GameTest, ANewPlayerIsNeverStuckOnTheFirstLevel) {
  // Restarts of the game and lost tries of level 1, in turn, before the first win: each time the
  // guidance that shows can be followed and the start button comes.
  startGame();
  for (int attempt = 0; attempt < 4; ++attempt) {
    SCOPED_TRACE(attempt);
    // Fetched again on each pass, because startGame may have run since the last one.
    Tutorial* t = lc().tutorial;
    advance(2.5);
    if (t->fade_button->activeSelf()) {
      ASSERT_TRUE(lc().buy_human->activeInHierarchy());
      const size_t before = lc().allies.size();
      tap(lc().buy_human);
      ASSERT_EQ(lc().allies.size(), before + 1) << "the guided unit costs " << lc().price_human << " of " << PrefData::long_coin();
      advance(0.6);
    }
    if (t->arrow_move_animal->activeSelf()) {
      ASSERT_EQ(allyOn(12), nullptr);
      drag(allyOn(2) ? 2 : 1, 12);
    }
    frames(1);
    EXPECT_TRUE(t->CompleteTutorial());
    EXPECT_TRUE(lc().btn_start->activeSelf());
    if (attempt % 2 == 0) {
      startGame();  // the game restarted
    } else {
      // isWin is static and outlives a scene, so a value left by an earlier battle is overwritten;
      // this stands for a loss without fighting one.
      WinPopup::isWin = false;  // level 1 lost: it loads again
      lc().LoadLevel(0);
      frames(1);
    }
  }
  advance(2.5);
  ASSERT_TRUE(lc().btn_start->activeSelf());
  tap(lc().btn_start);
  ASSERT_TRUE(fightUntilDecided());
  EXPECT_EQ(lc().winstatus, winstatus::win);
}
