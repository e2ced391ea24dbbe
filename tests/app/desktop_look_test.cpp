// The stage as it looks with the pictures: a crowded battle spreads its figures apart, big tiers
// stay inside their grid cell, the lesson's arrows are pictures, a wide window shows scenery
// beside the field, and the close-up of a new tier looks at the figure as drawn.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "RenderFixture.h"
#include "ScriptFixture.h"
#include "InstalledArt.h"
#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "game/PrefData.h"
#include "units/Tutorial.h"
#include "units/UnitFigure.h"

using namespace engine;
using nlohmann::json;

namespace {

class DesktopLookTest : public ScriptTest {
 protected:
  // True with the art folder (and the figures sized by its boxes); the tests skip without it.
  bool useArt() {
    if (!InstalledArt::use(content_->art)) return false;
    rendertest::useDummyVideo();
    return true;
  }
  InstalledArt art_;
  Vec2 screenOf(Vec3 world) {
    Vec3 p = Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
};

#define SKIP_WITHOUT_ART() \
  if (!useArt()) GTEST_SKIP() << "no art folder at " << app::ArtLibrary::defaultDir() << ": run scripts/setup"

// Melee units closing on one foe stand on one spot; their figures are drawn apart (and the units
// themselves stay where the battle put them).
TEST_F(DesktopLookTest, FightersOnOneSpotAreDrawnApart) {
  SKIP_WITHOUT_ART();
  std::string t = R"({"positions":[)";
  for (int i = 0; i < 14; ++i)
    t += (i ? "," : "") + std::string(R"({"type":)") + std::to_string(i % 2) + R"(,"evolution":)" + std::to_string((i / 2) % 7) +
         R"(,"index_pos":)" + std::to_string(i) + "}";
  startAt(23, t + "]}");
  lc().StartBattle();
  advance(1.1);
  std::vector<Ally*> crowd;
  for (Ally* a : lc().allies)
    if (a->animalType == animal_type::animal && crowd.size() < 4) crowd.push_back(a);
  ASSERT_EQ(crowd.size(), 4u);
  const Vec3 spot{0.5f, 0, 1.0f};
  for (Ally* a : crowd) a->transform().setPosition(spot);
  std::vector<Rect> rects;
  for (Ally* a : crowd) {
    std::optional<unit_figure::Figure> f = unit_figure::of(*a);
    ASSERT_TRUE(f.has_value());
    rects.push_back(f->rect);
    EXPECT_TRUE(approx(a->transform().position(), spot, 1e-4f)) << "the unit itself is not moved";
  }
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const Vec2 a = rects[i].center(), b = rects[j].center();
      const float apart = std::hypot(a.x - b.x, a.y - b.y), width = std::min(rects[i].w, rects[j].w);
      EXPECT_GE(apart, 0.6f * width) << "figures " << i << " and " << j << " of one spot are drawn on top of each other";
    }
}

// A short figure standing just in front of a tall one covers it: figures are drawn (and picked)
// in the order of their spots on the ground, not of their middles.
TEST_F(DesktopLookTest, AShortFigureJustInFrontCoversATallOneBehind) {
  SKIP_WITHOUT_ART();
  engine_->setScreenSize(540, 960);
  startAt(3, team({{0, 0, 6}, {0, 14, 8}}));
  Ally* shortOne = allyOn(6);
  Ally* tall = allyOn(8);
  ASSERT_TRUE(shortOne && tall);
  shortOne->transform().setPosition({0, 0, -5.0f});
  tall->transform().setPosition({0, 0, -4.9f});  // a step farther from the camera
  std::optional<unit_figure::Figure> s = unit_figure::of(*shortOne), t = unit_figure::of(*tall);
  ASSERT_TRUE(s && t);
  EXPECT_LT(s->depth, t->depth) << "the nearer figure is drawn last";
  EXPECT_EQ(unit_figure::allyAt(s->rect.center(), lc().allies), shortOne) << "a press on the short figure takes the tall one behind it";
}

// Every tier of both kinds on the middle cell, between two neighbours: its figure (as dumped)
// stays clear of both neighbour cells' quads, and a higher tier still stands taller.
TEST_F(DesktopLookTest, EveryTierStaysInsideItsCellOnTheGrid) {
  SKIP_WITHOUT_ART();
  engine_->setScreenSize(540, 960);
  const float half = content_->stage.cell_size / 2;
  for (int kind : {0, 1}) {
    float previous = 0;
    for (int tier = 0; tier < 15; ++tier) {
      SCOPED_TRACE((kind ? "human e" : "animal e") + std::to_string(tier + 1));
      startAt(3, team({{kind, tier, 7}}));
      json s = dump();
      ASSERT_EQ(s["allies"].size(), 1u);
      const json& r = s["allies"][0]["rect"];
      const float x0 = r[0].get<float>(), x1 = x0 + r[2].get<float>(), h = r[3].get<float>();
      const Vec3 left = lc().grid->grids[6]->position(), right = lc().grid->grids[8]->position();
      float leftEdge = -1e9f, rightEdge = 1e9f;  // the neighbours' nearest screen x
      for (float dz : {-half, half}) {
        leftEdge = std::max(leftEdge, screenOf(left + Vec3{half, 0, dz}).x);
        rightEdge = std::min(rightEdge, screenOf(right + Vec3{-half, 0, dz}).x);
      }
      EXPECT_GE(x0, leftEdge) << "reaches into the cell on the left";
      EXPECT_LE(x1, rightEdge) << "reaches into the cell on the right";
      EXPECT_GE(h, previous - 0.5f) << "looks smaller than the tier below";
      previous = h;
    }
  }
}

// The first lesson's arrow (buy a thrower, move it back) is drawn as a picture of the art table,
// not as the flat shape in the arrow's colour.
TEST_F(DesktopLookTest, TheLessonsArrowIsAPicture) {
  SKIP_WITHOUT_ART();
  engine_->setScreenSize(540, 960);
  startGame();
  advance(0.35);
  tap(lc().buy_human);
  advance(0.6);
  GameObject* arrow = lc().tutorial->arrow_move_animal;
  ASSERT_TRUE(arrow->activeSelf());
  const Rect r = arrow->getComponent<RectTransform>()->screenRect();
  const float side = std::max(r.w, r.h);
  const Rect around{r.center().x - side / 2, r.center().y - side / 2, side, side};
  rendertest::Picture with = rendertest::render(*engine_);
  arrow->setActive(false);
  rendertest::Picture without = rendertest::render(*engine_);
  arrow->setActive(true);
  ASSERT_TRUE(with.valid() && without.valid());
  int changed = 0, flat = 0, total = 0;
  const SDL_Color shape{255, 229, 51, 255};  // the arrow image's colour, as a flat shape fills it
  for (int y = static_cast<int>(around.y); y < static_cast<int>(around.y + around.h); ++y)
    for (int x = static_cast<int>(around.x); x < static_cast<int>(around.x + around.w); ++x) {
      ++total;
      SDL_Color a = with.at(x, y), b = without.at(x, y);
      if (!rendertest::near(a, b, 3)) ++changed;
      if (rendertest::near(a, shape, 3)) ++flat;
    }
  ASSERT_GT(total, 0);
  EXPECT_GT(static_cast<double>(changed) / total, 0.04) << "the arrow is drawn";
  EXPECT_LT(static_cast<double>(flat) / total, 0.01) << "the arrow is the flat shape";
}

// In a wide window the land beside the field carries scenery: a strip at the left edge below the
// horizon is not just the ground's few flat bands.
TEST_F(DesktopLookTest, AWideWindowShowsSceneryBesideTheField) {
  SKIP_WITHOUT_ART();
  engine_->setScreenSize(1200, 700);
  startAt(3, team({{0, 0, 7}}));
  rendertest::Picture pic = rendertest::render(*engine_);
  ASSERT_TRUE(pic.valid());
  for (int x0 : {0, 1000}) {
    std::map<Uint32, int> colours;
    int total = 0;
    for (int y = 300; y < 700; ++y)
      for (int x = x0; x < x0 + 200; ++x) {
        SDL_Color c = pic.at(x, y);
        ++colours[(Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b];
        ++total;
      }
    std::vector<int> counts;
    for (const auto& [colour, n] : colours) counts.push_back(n);
    std::sort(counts.rbegin(), counts.rend());
    int flat = 0;
    for (size_t i = 0; i < counts.size() && i < 20; ++i) flat += counts[i];
    EXPECT_LT(static_cast<double>(flat) / total, 0.85) << "the strip at x " << x0 << " is plain ground";
  }
}

// The close-up of a new tier keeps the middle of the drawn figure in the middle of the screen.
TEST_F(DesktopLookTest, TheNewTiersCloseUpLooksAtTheDrawnFigure) {
  SKIP_WITHOUT_ART();
  engine_->setScreenSize(540, 960);
  PrefData::set_animal_level(8);
  PrefData::set_human_level(8);
  startAt(3, team({{0, 7, 6}, {0, 7, 8}}));
  Ally* a = allyOn(6);
  Ally* b = allyOn(8);
  ASSERT_TRUE(a && b);
  lc().Merge(a, b, animal_type::animal);
  advance(3.6);  // the flight takes 2 s, then the camera holds while the unit grows to full size
  Ally* merged = allyOn(6);
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(merged->evolution, ::evolution::e9);
  std::optional<unit_figure::Figure> f = unit_figure::of(*merged);
  ASSERT_TRUE(f.has_value());
  EXPECT_NEAR(f->rect.center().x, 270, 6);
  EXPECT_NEAR(f->rect.center().y, 480, 6) << "the figure stands at " << f->rect.y << " to " << f->rect.y + f->rect.h;
}

}  // namespace
