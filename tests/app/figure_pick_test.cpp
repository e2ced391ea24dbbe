// Units are grabbed by the figure that is drawn, and the merge close-up frames the new unit.
#include "engine/input/WorldPointer.h"
#include "engine/render/Camera.h"
#include "game/GameFixture.h"
#include "game/PrefData.h"
#include "units/Tutorial.h"

#include <cmath>
#include "units/UnitFigure.h"

using namespace engine;

namespace {

class FigurePickTest : public GameTest {
 protected:
  void startWith(const std::string& t) {
    PrefData::set_current_team(t);
    PrefData::set_level_unlock(5);
    startGame();
    advance(0.5);
  }
  Rect figure(Ally* a) {
    auto r = unit_figure::screenRect(*Camera::main(), a->transform().position(),
                                     unit_figure::height(a->animalType, a->transform().lossyScale().y));
    EXPECT_TRUE(r.has_value());
    return r.value_or(Rect{});
  }
  GameObject* under(Vec2 p) { return WorldPointer::objectUnder(p); }
};

TEST_F(FigurePickTest, ThePointerPicksTheDrawnFigureTheNearestWhereTheyOverlap) {
  // A big unit on the grid's back-row centre (nearest the camera) in front of a small one behind it.
  startWith(team({{0, 9, 12}, {0, 0, 7}, {1, 2, 4}}));
  Ally* front = allyOn(12);
  Ally* behind = allyOn(7);
  Ally* side = allyOn(4);
  ASSERT_TRUE(front && behind && side);
  Rect f = figure(front), b = figure(behind), s = figure(side);
  // The top of a figure, far above its pointer collider, picks it.
  EXPECT_EQ(under({s.x + s.w / 2, s.y + s.h * 0.2f}), side->gameObject());
  EXPECT_EQ(under({b.x + b.w / 2, b.y + b.h * 0.15f}), behind->gameObject());
  // Where the big figure covers the small one, the big one is drawn on top and is picked.
  ASSERT_LT(f.y, b.y + b.h) << "the figures overlap on screen";
  EXPECT_EQ(under({b.x + b.w / 2, std::max(f.y + f.h * 0.2f, b.y + b.h * 0.9f)}), front->gameObject());
  // Beside every figure nothing is picked (the ray then finds the ground or a cell).
  GameObject* beside = under({s.x + s.w + 40, s.y + s.h * 0.1f});
  EXPECT_TRUE(beside == nullptr || beside->getComponentInParent<Ally>() == nullptr);

  // A drag that starts on the small unit's visible top moves that unit.
  Vec2 grab{b.x + b.w / 2, b.y + b.h * 0.15f};
  press(grab);
  moveTo(cellPoint(8));
  frames(1);
  release(cellPoint(8));
  frames(1);
  EXPECT_EQ(allyOn(8), behind);
  EXPECT_EQ(allyOn(12), front);
}

TEST_F(FigurePickTest, TheMergeCloseUpFramesTheNewUnit) {
  startWith(team({{0, 3, 0}, {0, 3, 1}}));
  PrefData::set_animal_level(4);
  drag(0, 1);
  Ally* merged = allyOn(1);
  ASSERT_NE(merged, nullptr);
  for (double t : {1.0, 1.0, 2.0}) {  // flying in, arrived, and holding the view
    advance(t);
    Rect r = figure(merged);
    Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    EXPECT_NEAR(c.x, 270, 60) << "the new unit is in the middle of the screen";
    EXPECT_GT(c.y, 200);
    EXPECT_LT(c.y, 760);
    EXPECT_GT(Camera::main()->WorldToScreenPoint(merged->transform().position()).z, 0) << "in front of the camera";
  }
}

}  // namespace

namespace {

// The second level's lesson: the merge arrow joins the two melee units that can merge.
TEST_F(FigurePickTest, TheTutorialsMergeArrowJoinsTheTwoUnitsThatCanMerge) {
  PrefData::set_level_unlock(1);
  PrefData::set_animal_level(1);
  PrefData::set_human_level(1);
  PrefData::set_animal_spawn_count(1);
  PrefData::set_human_spawn_count(1);
  PrefData::set_current_team(team({{0, 0, 12}, {1, 0, 1}}));
  PrefData::set_long_coin(50);
  startGame();
  advance(0.35);
  tap(lc().buy_animal);
  advance(0.6);
  GameObject* arrow = lc().tutorial->arrow_merge;
  ASSERT_TRUE(arrow->activeSelf());
  Rect a = figure(allyOn(11)), b = figure(allyOn(12));
  Vec2 ca{a.x + a.w / 2, a.y + a.h * 0.55f}, cb{b.x + b.w / 2, b.y + b.h * 0.55f};
  Rect r = arrow->getComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(r.x + r.w / 2, (ca.x + cb.x) / 2, 12);
  EXPECT_NEAR(r.y + r.h / 2, (ca.y + cb.y) / 2, 12);
  // It points from the left unit to the right one.
  float z = arrow->transform().localEulerAngles().z;
  float want = std::atan2(-(cb.y - ca.y), cb.x - ca.x) / kDeg2Rad;
  EXPECT_NEAR(std::remainder(z - want, 360.0f), 0, 3);
}

// The first level's lesson: the move arrow starts at the bought ranged unit and points at the free
// cell farthest back in its column.
TEST_F(FigurePickTest, TheTutorialsMoveArrowLeadsTheRangedUnitToTheBackRow) {
  startGame();
  advance(0.35);
  tap(lc().buy_human);
  advance(0.6);
  GameObject* arrow = lc().tutorial->arrow_move_animal;
  ASSERT_TRUE(arrow->activeSelf());
  Ally* ranged = allyOn(1);
  ASSERT_NE(ranged, nullptr);
  ASSERT_EQ(allyOn(11), nullptr);
  Rect a = figure(ranged);
  Vec2 from{a.x + a.w / 2, a.y + a.h * 0.55f};
  Vec3 cell = Camera::main()->WorldToScreenPoint(lc().grid->grids[11]->position());
  Vec2 to{cell.x, cell.y};
  Rect r = arrow->getComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(r.x + r.w / 2, (from.x + to.x) / 2, 12);
  EXPECT_NEAR(r.y + r.h / 2, (from.y + to.y) / 2, 12);
  float z = arrow->transform().localEulerAngles().z;
  float want = std::atan2(-(to.y - from.y), to.x - from.x) / kDeg2Rad;
  EXPECT_NEAR(std::remainder(z - want, 360.0f), 0, 3);
}

}  // namespace

