// The first level of a new player and the battle view, rendered with no display: the picture must
// hold the level title, the grid, the starting unit, the guided buy button, and in the battle view
// the units on both sides with their health bars. Most checks draw the stand-in shapes (no art
// folder); the art tests draw the pictures scripts/setup installs, and skip without them.
#include <cmath>
#include <filesystem>
#include <set>

#include "RenderFixture.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/GeometryBatch.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/GridSelection.h"
#include "game/Level.h"
#include "game/PrefData.h"
#include "game/GameFixture.h"
#include "units/Tutorial.h"
#include "units/UnitFigure.h"

using namespace engine;
using rendertest::Picture;

namespace {

class GameRenderTest : public GameTest {
 protected:
  GameRenderTest() {
    rendertest::useDummyVideo();
    app::ArtLibrary::configure(content_->art, "/nonexistent/art");  // the stand-in shapes
  }
  ~GameRenderTest() override { app::ArtLibrary::reset(); }
  // Draws with the installed pictures; false (the test then skips) when they are not there.
  bool useArt() {
    std::filesystem::path dir = app::ArtLibrary::defaultDir();
    if (!std::filesystem::is_directory(dir)) return false;
    app::ArtLibrary::configure(content_->art, dir);
    return true;
  }

  Vec2 project(Vec3 world) const {
    Vec3 p = Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  Color ground() const {
    int shown = lc().levelobj->shownMap();
    return content_->stage.maps[static_cast<size_t>(std::max(shown, 0))].ground;
  }
  LevelControl& lc() const { return *LevelControl::instance; }
  // A colour as it is seen under the tutorial's dimming overlay, while that is shown.
  Color seen(Color c) const {
    GameObject* fade = lc().tutorial ? lc().tutorial->fade_button : nullptr;
    if (!fade || !fade->activeInHierarchy()) return c;
    Color f = fade->getComponent<Image>()->color;
    return Color::lerpUnclamped(c, {f.r, f.g, f.b, 1}, f.a);
  }
  // The ally standing on `cell`, if any.
  bool cellTaken(Transform* cell) const {
    for (Ally* a : lc().allies)
      if (Vec3::distance(a->transform().position(), cell->position()) < 0.5f) return true;
    return false;
  }
};

TEST_F(GameRenderTest, FirstLevelShowsTitleGridStartingUnitAndGuidedBuyButton) {
  startGame();
  advance(0.5);  // the tutorial shows its guided button 0.3 s after the load
  ASSERT_FALSE(lc().allies.empty()) << "a new player starts with a unit";
  // The first level guides the player to the ranged buy button.
  GameObject* guided = lc().buy_human;
  ASSERT_NE(guided, nullptr);
  ASSERT_TRUE(guided->activeInHierarchy());
  Picture pic = rendertest::render(*engine_);
  ASSERT_TRUE(pic.valid());
  ASSERT_EQ(pic.width(), 540);
  ASSERT_EQ(pic.height(), 960);

  // The title: the level label's box holds glyph pixels of its colour, and only while it has a text.
  Rect title = lc().txt_level->gameObject()->getComponent<RectTransform>()->screenRect();
  ASSERT_FALSE(lc().txt_level->text.empty());
  SDL_Color glyph = app::toSdl(seen(lc().txt_level->color));
  auto white = [&](SDL_Color c) { return rendertest::near(c, glyph, 25); };
  double withText = pic.share(title, white);
  EXPECT_GT(withText, 0.02) << "title text \"" << lc().txt_level->text << "\" not drawn";
  std::string saved = lc().txt_level->text;
  lc().txt_level->text.clear();
  EXPECT_LT(rendertest::render(*engine_).share(title, white), withText / 4);
  lc().txt_level->text = saved;

  // The grid: the centre of every free cell shows the cell's translucent white over the ground.
  Color g = ground();
  Color cellOverGround = seen(Color::lerpUnclamped(g, Color::white(), 0.35f));
  int freeCells = 0, drawnCells = 0;
  for (Transform* cell : lc().grid->grids) {
    if (cellTaken(cell)) continue;
    ++freeCells;
    drawnCells += rendertest::looksLike(pic.at(project(cell->position())), cellOverGround, 0.97f, 1.03f, 8) ? 1 : 0;
  }
  EXPECT_GE(freeCells, 10);
  EXPECT_EQ(drawnCells, freeCells);
  EXPECT_TRUE(rendertest::looksLike(pic.at(project({-5, 0, -1})), seen(g), 0.97f, 1.03f, 8)) << "ground beside the field";

  // The starting unit: its colour inside its silhouette, beside the tier badge.
  Ally* first = lc().allies[0];
  const UnitTemplateData& tpl = first->animalType == ::animal_type::human ? content_->templates.human : content_->templates.animal;
  Vec3 at = first->transform().position();
  int hits = 0;
  for (Vec3 d : {Vec3{-0.3f, 0.1f, 0}, Vec3{0.3f, 0.1f, 0}, Vec3{0, 0.9f, 0}, Vec3{-0.3f, 0.9f, 0.3f}})
    hits += rendertest::looksLike(pic.at(project(at + d)), seen(tpl.ally_color)) ? 1 : 0;
  EXPECT_GE(hits, 3) << "starting unit not seen at its projected position";

  // The guided buy button, drawn above the overlay: its right half (the left one holds what it
  // buys and the coin) is mostly its own colour, the rest its price text, and nowhere dimmed.
  Rect buy = guided->getComponent<RectTransform>()->screenRect();
  Rect right{buy.x + buy.w / 2, buy.y, buy.w / 2, buy.h};
  Color buyColor = guided->getComponent<Image>()->color;
  Color dimmed = Color::lerpUnclamped(buyColor, Color::black(), lc().tutorial->fade_button->getComponent<Image>()->color.a);
  EXPECT_GT(pic.share(right, [&](SDL_Color c) { return rendertest::looksLike(c, buyColor, 0.97f, 1.03f, 6); }, 4), 0.5);
  EXPECT_LT(pic.share(right, [&](SDL_Color c) { return rendertest::looksLike(c, dimmed, 0.97f, 1.03f, 6); }, 4), 0.05);
}

// The picture, not the shape: the unit's box is covered (neither ground nor cell shows) by many
// distinct colours, where the flat-shaded stand-in shows a handful of face colours.
TEST_F(GameRenderTest, FirstLevelShowsTheStartingUnitsPicture) {
  auto look = [&](bool art) {
    if (art && !useArt()) return std::make_pair(-1.0, size_t{0});
    startGame();
    advance(0.5);
    EXPECT_FALSE(lc().allies.empty());
    Ally* first = lc().allies[0];
    Picture pic = rendertest::render(*engine_);
    // The body: inside the figure's box, which stands up from the feet as tall as unit_figure says.
    Vec3 feet = first->transform().position();
    float h = unit_figure::height(first->animalType, first->transform().lossyScale().y);
    Vec2 base = project(feet);
    float depth = Camera::main()->WorldToScreenPoint(feet).z;
    float px = h * 960 / (2 * std::tan(Camera::main()->fieldOfView * kDeg2Rad / 2) * depth);
    Rect box{base.x - px * 0.2f, base.y - px * 0.7f, px * 0.4f, px * 0.4f};
    Color g = seen(ground()), cell = seen(Color::lerpUnclamped(ground(), Color::white(), 0.35f));
    double stage = pic.share(box, [&](SDL_Color c) {
      return rendertest::looksLike(c, g, 0.9f, 1.1f, 12) || rendertest::looksLike(c, cell, 0.9f, 1.1f, 12);
    });
    std::set<uint32_t> colours;
    pic.share(box, [&](SDL_Color c) { return colours.insert(c.r << 16 | c.g << 8 | c.b).second; });
    engine_->scenes().loadNow(0);
    frames(2);
    return std::make_pair(stage, colours.size());
  };
  auto [shapeStage, shapeColours] = look(false);
  EXPECT_LT(shapeStage, 0.2);
  EXPECT_LT(shapeColours, 30u) << "the stand-in shape's faces";
  auto [stage, colours] = look(true);
  if (stage < 0) GTEST_SKIP() << "no art folder at " << app::ArtLibrary::defaultDir() << ": run scripts/setup";
  EXPECT_LT(stage, 0.2) << "the picture covers the unit's box";
  EXPECT_GT(colours, 3 * shapeColours) << "the box holds the picture's colours, not the shape's";
  EXPECT_GT(colours, 80u);
}

// Beyond the field's far end stand trees (or rocks) from the pictures: the band between the end
// of the field and the hills holds many colours, not just the ground's stripes and the hills'.
TEST_F(GameRenderTest, SceneryStandsBeyondTheFarEndOfTheField) {
  if (!useArt()) GTEST_SKIP() << "no art folder at " << app::ArtLibrary::defaultDir() << ": run scripts/setup";
  startGame();
  advance(0.5);
  const ShapeRenderer* field = nullptr;
  for (ShapeRenderer* s : GameObject::findObjectsOfType<ShapeRenderer>())
    if (s->shape == Shape::Plane && s->size.z > 20) field = s;
  ASSERT_NE(field, nullptr);
  const float farZ = field->transform().position().z + field->size.z * std::fabs(field->transform().lossyScale().z) / 2;
  Picture pic = rendertest::render(*engine_);
  Vec2 foot = project({0, 0, farZ + 1.5f}), top = project({0, 3.0f, farZ + 1.5f});
  ASSERT_LT(top.y, foot.y);
  Rect band{130, top.y, 280, foot.y - top.y};  // clear of the HUD's side buttons
  std::set<uint32_t> colours;
  pic.share(band, [&](SDL_Color c) { return colours.insert(c.r << 16 | c.g << 8 | c.b).second; });
  EXPECT_GT(colours.size(), 60u) << "the pictures' shades, not a few flat bands";
}

TEST_F(GameRenderTest, BattleViewShowsBothSidesFromAbove) {
  int biggest = static_cast<int>(content_->levels.biggestLevel());
  PrefData::set_level_unlock(biggest);
  startGame();
  advance(0.5);
  lc().StartBattle();
  advance(1.1);  // the camera's move to the battle view takes 1 s
  ASSERT_TRUE(approx(Camera::main()->transform().position(), {0, 16.76f, -11.09f}, 0.01f)) << "the battle has started";
  Picture pic = rendertest::render(*engine_);
  ASSERT_TRUE(pic.valid());

  auto shown = [&](const std::vector<Vec3>& at, Color c) {
    int n = 0;
    for (Vec3 p : at) n += rendertest::looksLike(pic.at(project(p)), c) ? 1 : 0;
    return n;
  };
  // Units seen from above show their tops: sample just off the badge.
  std::vector<Vec3> enemyPoints, allyPoints;
  Color enemyColor = content_->templates.animal.enemy_color;
  for (Enemy* e : lc().enemies)
    if (e->animalType == ::animal_type::animal) enemyPoints.push_back(e->transform().position() + Vec3{0.35f, 0.95f, 0.35f});
  for (Ally* a : lc().allies)
    if (a->animalType == ::animal_type::animal) allyPoints.push_back(a->transform().position() + Vec3{0.35f, 0.95f, 0.35f});
  ASSERT_FALSE(enemyPoints.empty());
  ASSERT_FALSE(allyPoints.empty());
  EXPECT_GE(shown(enemyPoints, enemyColor), static_cast<int>(enemyPoints.size() * 3 / 4));
  EXPECT_GE(shown(allyPoints, content_->templates.animal.ally_color), static_cast<int>(allyPoints.size() * 3 / 4));

  // Every melee enemy's health bar stands just above its box (within 14 pixels of the top face's
  // highest corner on screen, where its scene height would put it twice as far), full and red; the ranged ones' bars pass behind the HUD here.
  int bars = 0, boxes = 0;
  for (Enemy* e : lc().enemies) {
    if (e->animalType != ::animal_type::animal) continue;
    const Transform& body = *e->transform().find("body");
    const auto* shape = body.gameObject()->getComponent<ShapeRenderer>();
    ASSERT_NE(shape, nullptr);
    Vec3 s = shape->size;
    Vec2 top = project(body.transformPoint({0, s.y, 0}));
    float highest = top.y;
    for (Vec3 corner : {Vec3{-s.x / 2, s.y, -s.z / 2}, Vec3{s.x / 2, s.y, -s.z / 2}, Vec3{s.x / 2, s.y, s.z / 2}, Vec3{-s.x / 2, s.y, s.z / 2}})
      highest = std::min(highest, project(body.transformPoint(corner)).y);
    bool found = false;
    for (int up = 0; up <= 14 && !found; ++up)
      found = rendertest::looksLike(pic.at(static_cast<int>(top.x), static_cast<int>(highest) - up), e->hp_fill->color, 0.97f, 1.03f, 10);
    bars += found ? 1 : 0;
    ++boxes;
  }
  ASSERT_GT(boxes, 0);
  EXPECT_GE(bars, boxes * 3 / 4);
}

}  // namespace
