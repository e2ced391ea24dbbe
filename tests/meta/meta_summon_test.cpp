/*
 * Checks the summon screen, which sells units for gems, and the collection, which lists the tiers
 * reached. Progress and gems are written to PrefData first and the popup is shown afterwards,
 * because the rows are checked against what was stored at that moment. The expected texts come
 * from the unit tables in the loaded content. The two screens order their rows in opposite
 * directions, which decides every index used here.
 */
#include "MetaFixture.h"
#include "game/AnimalLevelData.h"
#include "meta/DictionaryPopup.h"
#include "meta/SummonPopup.h"
#include "foundation/Utils.h"

using namespace engine;

namespace {

class SummonTest : public MetaTest {
 protected:
  void SetUp() override {
    PrefData::set_level_unlock(4);
    startGame();
  }
  SummonPopup& summon() { return *ui().summonPopup; }
  DictionaryPopup& collection() { return *ui().dictionaryPopup; }
  // Tiers (1-based) of the visible rows of a page, top first, and the marked one.
  std::pair<std::vector<int>, int> rows(const std::vector<Transform*>& items, const std::vector<GameObject*>& markers) {
    // Rows run from the highest tier down, so position p holds tier n - p; with 15 rows, position
    // 9 is tier 6. Hidden rows are skipped.
    std::vector<int> shown;
    // Stays -1 when no visible row carries a marker.
    int marked = -1;
    const int n = static_cast<int>(items.size());
    for (int p = 0; p < n; ++p) {
      if (!items[static_cast<size_t>(p)]->gameObject()->activeSelf()) continue;
      shown.push_back(n - p);
      if (markers[static_cast<size_t>(p)]->activeSelf()) marked = n - p;
    }
    return {shown, marked};
  }
};

TEST_F(SummonTest, RowsReachOneTierAboveTheBestHighestFirst) {
  // The marked row is the tier just above the best. At best 15 there is no such tier, so all rows
  // show and none is marked.
  const struct { int best; std::vector<int> shown; int marked; } cases[] = {
      {1, {2, 1}, 2}, {5, {6, 5, 4, 3, 2, 1}, 6}, {15, {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, -1}};
  for (const auto& c : cases) {
    PrefData::set_animal_level(c.best);
    // The human best is held at 1 to show that each page follows its own kind.
    PrefData::set_human_level(1);
    summon().Show();
    frames(1);
    auto [shown, marked] = rows(summon().animal_items, summon().animal_summons);
    EXPECT_EQ(shown, c.shown) << c.best;
    EXPECT_EQ(marked, c.marked) << c.best;
    EXPECT_EQ(rows(summon().human_items, summon().human_summons).first, (std::vector<int>{2, 1}));
    summon().Hide();
    // Lets the popup finish closing before the next case shows it again.
    advance(0.4);
  }
  // The row of e6 (at position 15 - 6) shows that tier's table values.
  const dic_item& e6 = content_->units.animal_levels[5];
  // The table counts from 0 and the rows from the top, so e6 is table entry 5 but row 9. The popup
  // is hidden by now, yet its texts are still those of the last Show.
  EXPECT_EQ(summon().animal_names[9]->text, e6.name);
  EXPECT_EQ(summon().animal_gems[9]->text, std::to_string(e6.cost_gem));
  EXPECT_EQ(summon().animal_hps[9]->text, Utils::GetNumberAroundString(e6.hp));
  EXPECT_EQ(summon().animal_damages[9]->text, Utils::GetNumberAroundString(e6.damage));
}

TEST_F(SummonTest, APurchaseWithoutEnoughGemsIsRefusedAndThePopupStays) {
  PrefData::set_animal_level(3);
  // With best tier 3 the newest tier on sale is e4, which is table entry 3. One gem is missing.
  PrefData::set_gem(content_->units.animal_levels[3].cost_gem - 1);
  summon().Show();
  advance(0.4);
  const size_t before = lc().allies.size();
  GameObject* e4 = summon().animal_items[15 - 4]->gameObject();
  // Confirms that row 11 really is e4 before it is tapped, so a changed row order fails here and
  // not in the price checks.
  ASSERT_EQ(e4->name(), "animal_e4");
  tap(e4);
  EXPECT_EQ(toast(), "宝石不足");
  EXPECT_EQ(lc().allies.size(), before);
  EXPECT_EQ(PrefData::gem(), content_->units.animal_levels[3].cost_gem - 1);
  EXPECT_TRUE(summon().isOpen());

  PrefData::set_gem(content_->units.animal_levels[3].cost_gem);
  tap(e4);
  advance(0.5);
  // An assertion, because the next line reads the last ally.
  ASSERT_EQ(lc().allies.size(), before + 1);
  EXPECT_EQ(lc().allies.back()->evolution, ::evolution::e4);
  EXPECT_EQ(PrefData::gem(), 0);
  // The purchase by itself does not raise the stored best tier.
  EXPECT_EQ(PrefData::animal_level(), 3);
}

TEST_F(SummonTest, TheCollectionNamesReachedTiersAndLocksTheRest) {
  PrefData::set_animal_level(1);
  PrefData::set_human_level(3);
  collection().Show();
  frames(1);
  for (int p = 0; p < 15; ++p) {
    const size_t i = static_cast<size_t>(p);
    // Here the lowest tier comes first, so position p is tier p + 1 and a best of 3 reaches
    // positions 0 to 2. Locked rows hide the name but still show the hit points.
    const bool reached = p < 3;
    EXPECT_EQ(collection().human_names[i]->text, reached ? content_->units.human_levels[i].name : "未解锁") << p;
    EXPECT_EQ(collection().human_locks[i]->activeSelf(), !reached) << p;
    EXPECT_EQ(collection().human_unlocks[i]->activeSelf(), reached) << p;
    EXPECT_EQ(collection().human_hps[i]->text, Utils::GetNumberAroundString(content_->units.human_levels[i].hp));
    EXPECT_EQ(collection().animal_names[i]->text, p < 1 ? content_->units.animal_levels[i].name : "未解锁") << p;
  }
  // Each page shows its own kind although the rows are read crossed.
  EXPECT_TRUE(collection().human_names[0]->gameObject()->transform().isChildOf(&collection().human->transform()));
  EXPECT_TRUE(collection().animal_names[0]->gameObject()->transform().isChildOf(&collection().animal->transform()));

  PrefData::set_animal_level(15);
  collection().Hide();
  advance(0.4);
  // The page is closed and shown again so that it picks up the new best tier; at 15 no lock is
  // left.
  collection().Show();
  frames(1);
  for (GameObject* lock : collection().animal_locks) EXPECT_FALSE(lock->activeSelf());
}

TEST_F(SummonTest, TabsSwitchThePages) {
  summon().Show();
  summon().ShowHuman();
  EXPECT_TRUE(summon().human->activeSelf() && summon().img_active_human->activeSelf());
  EXPECT_FALSE(summon().animal->activeSelf() || summon().img_active_animal->activeSelf());
  summon().ShowEnemy();
  // The third tab hides both pages, while both active pictures stay lit.
  EXPECT_FALSE(summon().human->activeSelf() || summon().animal->activeSelf());
  EXPECT_TRUE(summon().img_active_human->activeSelf() && summon().img_active_animal->activeSelf());
}

}  // namespace
