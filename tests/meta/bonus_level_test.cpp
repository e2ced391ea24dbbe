// The bonus level: the offer, entering it, linking and fusing the layout's units, the battle's
// reward and the return to the lost level.
#include "MetaFixture.h"
#include "engine/render/LineRenderer.h"
#include "game/LevelBonus.h"
#include "meta/BonusLevelPopup.h"

using namespace engine;

class BonusLevelTest : public MetaTest {
 protected:
  BonusLevelPopup& offer() { return *ui().bonusLevelPopup; }
  // Enters the bonus level through the offer after a loss at level index `level`.
  LevelBonus& enter(int level = 3) {
    PrefData::set_level_unlock(level);
    if (!LevelControl::instance) startGame();
    offer().Show();
    frames(1);
    offer().GoBonusLevelFree();
    advance(0.3);
    return *LevelBonus::instance;
  }
  // Makes layout i the one being played (the enemies of the one drawn leave with it).
  LevelBonus& play(size_t i) {
    for (GameObject* l : lc().level_bonus) l->setActive(false);
    lc().enemies.clear();
    lc().level_bonus[i]->setActive(true);
    frames(1);
    return *LevelBonus::instance;
  }
  // Holds each unit in turn, as the pointer passing over them does.
  void link(LevelBonus& b, const std::vector<size_t>& order) {
    for (size_t i : order) {
      Ally::current = b.allies[i];
      frames(1);
    }
  }
};

TEST(BonusLevelTable, FusedTierByUnitsLinked) {
  const int tiers[] = {4, 4, 5, 5, 5, 6, 7, 7, 8, 8, 9, 9, 10, 10};
  for (int n = 0; n < 14; ++n) EXPECT_EQ(LevelBonus::fusedTier(n), tiers[n]) << n << " units";
}

TEST_F(BonusLevelTest, EnteringShowsOneLayoutAndHidesTheShop) {
  LevelBonus& b = enter();
  EXPECT_EQ(lc().txt_level->text, "BILLIONAIRE LEVEL");
  EXPECT_EQ(lc().play_bonus_level_count, 1);
  EXPECT_FALSE(lc().go_level_bonus);
  EXPECT_FALSE(offer().isOpen());
  EXPECT_FALSE(lc().btn_summon->activeSelf());
  int active = 0;
  for (GameObject* l : lc().level_bonus) active += l->activeSelf();
  EXPECT_EQ(active, 1);
  EXPECT_TRUE(lc().allies.empty()) << "the saved team is not placed";
  EXPECT_EQ(lc().enemies.size(), static_cast<size_t>(std::count_if(b.transform().children().begin(), b.transform().children().end(),
                                                                    [](Transform* t) { return t->gameObject()->getComponent<Enemy>(); })));
  EXPECT_FALSE(lc().buy_animal->activeSelf());
  lc().StartBattle();
  EXPECT_EQ(toast(), "Drag to merge all allies");
}

TEST_F(BonusLevelTest, LinkingEachUnitOnceFusesTheTierOfTheirCount) {
  enter();
  const std::string saved = PrefData::current_team();
  const int expected[] = {6, 7, 8};  // the layouts hold 5, 6 and 8 units
  for (size_t i = 0; i < lc().level_bonus.size(); ++i) {
    SCOPED_TRACE(lc().level_bonus[i]->name());
    LevelBonus& b = play(i);
    ASSERT_GE(b.allies.size(), 2u);
    std::vector<size_t> order{1, 0, 1};  // the second unit twice: linked once
    for (size_t k = 2; k + 1 < b.allies.size(); ++k) order.push_back(k);
    link(b, order);
    EXPECT_EQ(b.line_allies.size(), b.allies.size() - 1);
    EXPECT_EQ(b.renderer->positionCount(), static_cast<int>(b.allies.size()) - 1);
    EXPECT_FALSE(b.Merged());
    link(b, {b.allies.size() - 1});
    EXPECT_TRUE(b.Merged()) << "the fusion starts on the frame the last unit is linked";
    EXPECT_EQ(b.renderer->positionCount(), 0);
    EXPECT_FALSE(b.hand->gameObject()->activeSelf());
    advance(0.9);
    EXPECT_TRUE(lc().allies.empty());
    advance(0.2);
    ASSERT_EQ(lc().allies.size(), 1u);
    const Ally* fused = lc().allies.front();
    EXPECT_EQ(static_cast<int>(fused->evolution) + 1, expected[i]);
    EXPECT_EQ(fused->animalType, ::animal_type::animal);
    EXPECT_EQ(fused->gameObject(), b.ally_merged);
    advance(1.0);
    for (Ally* a : b.allies) EXPECT_FALSE(a->gameObject()->activeSelf()) << "gathered and hidden";
  }
  EXPECT_EQ(PrefData::current_team(), saved) << "the fused unit is not saved";
}

// A won bonus level pays with its own factors and returns to the lost level with its index.
TEST_F(BonusLevelTest, WinningReturnsToTheLostLevelWithTheBonusFactor) {
  PrefData::set_rated(true);
  PrefData::set_current_team(team({{0, 0, 2}}));
  enter(3);
  LevelBonus& b = play(0);
  link(b, {0, 1, 2, 3, 4});
  advance(1.2);
  lc().StartBattle();
  ASSERT_TRUE(fightUntilDecided(120));
  ASSERT_EQ(lc().winstatus, winstatus::win);
  for (Enemy* e : lc().enemies_dead) EXPECT_LE(e->curhp, 0);
  EXPECT_EQ(lc().allies.front()->curhp, lc().allies.front()->hp) << "allies take no damage here";
  const int64_t perHit = std::min(lc().price_animal, lc().price_human);
  EXPECT_EQ(lc().coin, perHit * 2 * static_cast<int64_t>(lc().enemies_dead.size())) << "two hits per enemy";
  advance(2.6);
  WinPopup& popup = *ui().winPopup;
  ASSERT_TRUE(popup.isOpen());
  EXPECT_FLOAT_EQ(popup.x10Coin, 1.5f + 2.0f) << "level 4's win factor and the first bonus level's addition";
  EXPECT_EQ(popup.txt_x10->text, "看广告获得十亿硬币 x100");
  advance(3.6);
  popup.Next();
  advance(0.7);
  EXPECT_EQ(LevelBonus::instance, nullptr);
  EXPECT_EQ(PrefData::level_unlock(), 3) << "the bonus level does not advance the level";
  EXPECT_EQ(lc().cur_level, 4);
  EXPECT_EQ(lc().txt_level->text, "关卡 4");
  EXPECT_EQ(lc().allies.size(), 1u) << "the saved team is back";
  for (GameObject* l : lc().level_bonus) EXPECT_FALSE(l->activeSelf());

  // The second offer of the scene asks for a video; a failed one keeps the offer open.
  offer().Show();
  frames(1);
  EXPECT_FALSE(offer().btn_go_free->activeSelf());
  EXPECT_TRUE(offer().btn_go_by_video->activeSelf());
  ads_->setPolicy(platform::AdPolicy::fail);
  offer().GoBonusLevelByVideo();
  advance(0.5);
  EXPECT_TRUE(offer().isOpen());
  EXPECT_EQ(toast(), "观看失败, 重试!");
  ads_->setPolicy(platform::AdPolicy::complete);
  offer().GoBonusLevelByVideo();
  advance(0.5);
  EXPECT_NE(LevelBonus::instance, nullptr);
  EXPECT_EQ(lc().play_bonus_level_count, 2);
}

TEST_F(BonusLevelTest, ReplayingALayoutGivesAFreshUnitAndFreshEnemies) {
  enter();
  LevelBonus& b = play(0);
  link(b, {0, 1, 2, 3, 4});
  advance(1.2);
  GameObject* first = b.ally_merged;
  ASSERT_NE(first, nullptr);
  for (Enemy* e : std::vector<Enemy*>(lc().enemies)) e->Dead();
  EXPECT_TRUE(lc().enemies.empty());
  lc().LoadLevel(3);  // the level clear gives the fused unit back to its pool
  EXPECT_FALSE(first->activeSelf());
  lc().go_level_bonus = true;
  lc().LoadLevel(3);
  LevelBonus& again = play(0);
  EXPECT_EQ(again.ally_merged, nullptr);
  EXPECT_FALSE(again.Merged());
  ASSERT_FALSE(lc().enemies.empty());
  for (Enemy* e : lc().enemies) EXPECT_FALSE(e->dead) << "the layout's enemies stand again";
  for (Ally* a : again.allies) EXPECT_TRUE(a->gameObject()->activeSelf());
  link(again, {0, 1, 2, 3, 4});
  advance(1.2);
  ASSERT_EQ(lc().allies.size(), 1u);
  EXPECT_EQ(lc().allies.front()->gameObject(), again.ally_merged);
  EXPECT_EQ(std::count(lc().allies.begin(), lc().allies.end(), lc().allies.front()), 1);
}
