// The result popup: multiplier tables and the loss streak, the views by level, the bonus video,
// the next step and its logs.
#include "MetaFixture.h"
#include "analytics/messages/OrvexXJox.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/RectTransform.h"
#include "game/BonusRW.h"
#include "game/LevelBonus.h"
#include "meta/BonusLevelPopup.h"
#include "meta/RatingPopup.h"

using namespace engine;

// Drives the result popup for a chosen level and result. Levels are given as zero-based indexes,
// while cur_level, the logs and the multiplier table count from 1.
class WinPopupTest : public MetaTest {
 protected:
  WinPopup& popup() { return *ui().winPopup; }
  // Opens the popup for a result at level index `level` with `coins` earned in the battle.
  void show(bool win, int level, int64_t coins = 0) {
    // The level and coins are set before Show, which works out the multiplier and the reward from
    // them. Index 4 with 400 coins is level 5.
    PrefData::set_level_unlock(level);
    lc().cur_level = level + 1;
    lc().coin = coins;
    popup().Show(win);
    frames(1);
  }
  // Looks at the whole parent chain, so a button under a hidden group counts as hidden; a null
  // object does too.
  bool active(GameObject* o) { return o && o->activeInHierarchy(); }
};

TEST(WinPopupTables, MultiplierByResultLevelAndStreak) {
  // L is the level counted from 1, c the loss streak including this loss, and from the multiplier
  // before the result.
  struct Case {
    bool win;
    int L, c;
    float from, expected;
  } cases[] = {
      {true, 1, 0, 5.5f, 5.5f},  {true, 2, 0, 9, 1.5f},    {true, 6, 0, 1, 1.5f},   {true, 7, 0, 1, 3},
      {true, 16, 0, 1, 5},       {true, 17, 0, 1, 6},      {true, 18, 0, 1, 6},     {true, 20, 0, 1, 5},
      {true, 21, 0, 1, 4},       {true, 24, 0, 1, 4},      {true, 25, 0, 1, 3},     {true, 90, 0, 1, 3},
      {false, 1, 1, 1, 2},       {false, 4, 2, 2, 3.5f},   {false, 3, 3, 3.5f, 5.5f},
      {false, 5, 1, 9, 2},       {false, 7, 4, 9, 4},      {false, 10, 5, 9, 6},    {false, 12, 6, 9, 9},
      {false, 15, 7, 9, 12},     {false, 20, 8, 9, 16},    {false, 21, 9, 9, 20},   {false, 22, 10, 9, 25},
      {false, 23, 12, 9, 26},    {false, 19, 1, 9, 6},
  };
  // A win at level 1 keeps from; the later wins ignore it, as 9 becomes 1.5 at level 2. Losses up
  // to level 4 build on it: 1 + 1 = 2, 2 + 1.5 = 3.5, 3.5 + 2 = 5.5. From level 5 a loss replaces
  // it, by streak and level: a first loss gives 2 at level 5 but 6 at level 19.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(WinPopup::multiplierAfter(c.from, c.win, c.L, c.c), c.expected)
        << (c.win ? "win" : "loss") << " at " << c.L << " with streak " << c.c;
  // The addition shrinks as its argument grows, from 2 down to 1.2.
  EXPECT_FLOAT_EQ(WinPopup::bonusLevelAddition(1), 2);
  EXPECT_FLOAT_EQ(WinPopup::bonusLevelAddition(3), 1.5f);
  EXPECT_FLOAT_EQ(WinPopup::bonusLevelAddition(5), 1.3f);
  EXPECT_FLOAT_EQ(WinPopup::bonusLevelAddition(9), 1.2f);
}

// Losses at levels 1-4 add their streak to the kept multiplier; a win at level 1 keeps it.
TEST_F(WinPopupTest, LossStreakAccumulatesAndIsLogged) {
  startGame();
  // The multiplier carries over from one Show to the next, so 100 battle coins become 200, 350 and
  // then 550.
  const float expected[] = {2, 3.5f, 5.5f};
  for (int i = 0; i < 3; ++i) {
    show(false, 0, 100);
    EXPECT_FLOAT_EQ(popup().x10Coin, expected[i]);
    EXPECT_EQ(WinPopup::lossStreak(), i + 1);
    EXPECT_EQ(WinPopup::coin, static_cast<int64_t>(expected[i] * 100));
    popup().Hide();
  }
  show(true, 0, 100);
  // The win ends the streak but not the multiplier the losses have built up.
  EXPECT_FLOAT_EQ(popup().x10Coin, 5.5f);
  EXPECT_EQ(WinPopup::lossStreak(), 0);
  EXPECT_EQ(WinPopup::win_chains, (std::vector<bool>{false, false, false, true}));
  auto counts = events("level_failed_count");
  ASSERT_EQ(counts.size(), 3u);
  // The value is the streak, here the third loss in a row.
  EXPECT_EQ(counts[2]["params"], (nlohmann::json{{"1", "3"}}));
  auto lose = events("level_lose_1");
  ASSERT_EQ(lose.size(), 3u);
  EXPECT_EQ(lose[0]["params"], (nlohmann::json{{"1", "1"}}));
  // The lookup also finds longer names that contain the one asked for, hence 3 + 3.
  EXPECT_EQ(events("level_failed").size(), 6u) << "level_failed and level_failed_count, three times";
  auto won = events("level_win_1");
  ASSERT_EQ(won.size(), 1u);
  EXPECT_EQ(events("level_completed").back()["params"], (nlohmann::json{{"level", "1"}}));
}

TEST_F(WinPopupTest, LossAtLevelTwoOffersOnlyTheQuickRetry) {
  startGame();
  // The percentage is the damage done: (4000 - 1000) / 4000 = 0.75.
  lc().total_enemy_hp = 4000;
  lc().end_enemy_hp = 1000;
  show(false, 1, 40);
  EXPECT_TRUE(active(popup().btn_next_lose_lv3));
  EXPECT_FALSE(active(popup().bonus));
  EXPECT_FALSE(active(popup().btn_next));
  EXPECT_TRUE(active(popup().lose_obj));
  EXPECT_FALSE(active(popup().win_obj));
  EXPECT_EQ(popup().txt_enemy_hp_percent->text, "75%");
  EXPECT_FLOAT_EQ(popup().img_enemy_hp_percent->fillAmount, 0.75f);
  // Longer than the 3.5 s or so after which the next button appears in the other views.
  advance(4);
  EXPECT_FALSE(active(popup().btn_next)) << "no reveal after a loss at level 2";
  tap(popup().btn_next_lose_lv3);
  advance(0.7);
  EXPECT_FALSE(popup().isOpen());
  EXPECT_EQ(PrefData::level_unlock(), 1);
  EXPECT_EQ(lc().cur_level, 2) << "the lost level again";
}

TEST_F(WinPopupTest, LossAtLevelFourLeadsToTheBonusOfferAndDecliningReplays) {
  startGame();
  show(false, 3, 40);
  EXPECT_TRUE(active(popup().bonus));
  EXPECT_FALSE(active(popup().btn_next_lose_lv3));
  // 3.4 s is still too early and 3.6 s is enough, which brackets the moment the button appears.
  advance(3.4);
  EXPECT_FALSE(active(popup().btn_next));
  advance(0.2);
  ASSERT_TRUE(active(popup().btn_next));
  EXPECT_EQ(popup().txt_continue->text, "不,谢谢");
  EXPECT_FALSE(popup().btn_next->transform().getChild(0)->gameObject()->activeSelf()) << "icon hidden";
  EXPECT_EQ(popup().btn_next->getComponent<RectTransform>()->anchoredPosition.y, popup().start_next_y);
  tap(popup().btn_next);
  // The toast names the 40 battle coins themselves and not a multiplied sum.
  EXPECT_EQ(toast(), "+40 硬币");
  // A level number that no reload would set, so any reload behind the offer is noticed.
  lc().cur_level = 99;  // the offer must not reload the level by itself
  advance(0.7);
  EXPECT_FALSE(popup().isOpen());
  ASSERT_TRUE(ui().bonusLevelPopup->isOpen());
  EXPECT_TRUE(ui().bonusLevelPopup->btn_go_free->activeSelf());
  EXPECT_FALSE(ui().bonusLevelPopup->btn_go_by_video->activeSelf());
  EXPECT_EQ(lc().cur_level, 99);
  // Declining the offer is what loads the lost level again: index 3, shown as level 4.
  tap(ui().bonusLevelPopup->transform().find("main")->find("btn_close")->gameObject());
  advance(0.3);
  EXPECT_FALSE(ui().bonusLevelPopup->isOpen());
  EXPECT_EQ(lc().cur_level, 4);
  EXPECT_EQ(PrefData::level_unlock(), 3);
  EXPECT_EQ(LevelBonus::instance, nullptr);
}

TEST_F(WinPopupTest, BonusVideoPaysTheBarsRewardAndCancelsTheReveal) {
  PrefData::set_rated(true);  // no rating offer over the popup
  startGame();
  show(true, 4, 400);  // level 5: x1.5, bonus base 600
  EXPECT_EQ(WinPopup::coin, 600);
  EXPECT_EQ(popup().txt_x10->text, "关卡完成奖励 x10");
  // The arrow enters the x5 zone.
  Collider2D* zone = nullptr;
  // Searches the bar's colliders for the zone that multiplies by 5.
  for (Collider2D* c : popup().bonus->getComponentsInChildren<Collider2D>())
    if (c->getComponent<BoxRW>() && c->getComponent<BoxRW>()->RW == 5) zone = c;
  ASSERT_NE(zone, nullptr);
  // The contact is reported by hand, so the result does not depend on where the moving arrow is.
  // The base of 600 times 5 gives 3000.
  popup().bonusrw->arrow->OnTriggerEnter2D(*zone);
  EXPECT_EQ(popup().bonusrw->reward, 3000);
  EXPECT_EQ(popup().bonusrw->txtBonus->text, "3000");

  // A failed video pays nothing and leaves the bonus in place, so the second tap can still earn
  // it.
  ads_->setPolicy(platform::AdPolicy::fail);
  const int64_t before = PrefData::long_coin();
  tap(popup().btn_bonus_coin);
  advance(0.5);
  EXPECT_EQ(toast(), "Load failed! Please try again");
  EXPECT_EQ(PrefData::long_coin(), before);
  EXPECT_TRUE(active(popup().bonus));

  ads_->setPolicy(platform::AdPolicy::complete);
  tap(popup().btn_bonus_coin);
  advance(0.5);
  EXPECT_EQ(PrefData::long_coin(), before + 3000);
  EXPECT_EQ(toast(), "+3000 硬币");
  EXPECT_TRUE(ui().NotiPopup->lastSuccess());
  EXPECT_FALSE(active(popup().bonus));
  EXPECT_TRUE(active(popup().i_next));
  ASSERT_TRUE(active(popup().btn_next));
  EXPECT_EQ(popup().txt_continue->text, "继续");
  // With the bonus gone the button takes its end position, not the start position used for
  // declining.
  EXPECT_EQ(popup().btn_next->getComponent<RectTransform>()->anchoredPosition.y, popup().end_next_y);
  const auto& calls = orvex::OrvexXJox::Instance().resourceCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().itemType, "bonus_win");
  EXPECT_EQ(calls.back().amount, 3000);
  EXPECT_EQ(calls.back().maxPassedLevel, 5);
  // Passes the time at which the delayed reveal would have changed the label to the refusal text
  // and hidden the icon.
  advance(4);
  EXPECT_EQ(popup().txt_continue->text, "继续") << "the reveal was cancelled";
  EXPECT_TRUE(popup().btn_next->transform().getChild(0)->gameObject()->activeSelf());
}

TEST_F(WinPopupTest, NextPaysGemsOnceAndTheLastLevelRepeats) {
  startGame();
  // The highest zero-based index; no level follows it, so the unlocked index stays put and the
  // same level loads again.
  const int last = LevelControl::levelCount - 1;
  show(true, last, 0);
  advance(3.6);
  // Read just before the presses, so only what Next pays is counted.
  const int gems = PrefData::gem();
  popup().Next();
  popup().Next();  // a second press within the 0.6 s step is ignored
  EXPECT_EQ(PrefData::gem(), gems + content_->levels.levels[static_cast<size_t>(last)].gem);
  advance(0.7);
  EXPECT_EQ(PrefData::level_unlock(), last);
  EXPECT_EQ(lc().cur_level, last + 1);
  // The flag is down again once the step is over.
  EXPECT_FALSE(popup().getcoin);
}

TEST_F(WinPopupTest, RatingOfferedOnceAfterAWinFromLevelFour) {
  startGame();
  // Index 2 is level 3, one below the first level that offers a rating. Each case hides the popup
  // before the next result is shown.
  show(true, 2);
  EXPECT_FALSE(ui().ratingPopup->isOpen()) << "level 3";
  popup().Hide();
  show(false, 5);
  EXPECT_FALSE(ui().ratingPopup->isOpen()) << "a loss";
  popup().Hide();
  show(true, 3);
  EXPECT_TRUE(ui().ratingPopup->isOpen());
  EXPECT_TRUE(UIController::show_rate_in_day);
  // Hidden without RateUs, so it is the flag for this run that holds back the second offer.
  ui().ratingPopup->Hide();
  popup().Hide();
  advance(0.3);
  show(true, 4);
  EXPECT_FALSE(ui().ratingPopup->isOpen()) << "once per run";
}
