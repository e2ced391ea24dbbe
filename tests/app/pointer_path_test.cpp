// The grid as a player meets it: the pointer in screen pixels taken from what is drawn (each
// figure's rectangle, each cell's quad, the bin's rectangle), at a phone-shaped, a wide and a small
// window, with the saved team checked after each drop.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "InstalledArt.h"
#include "ScriptFixture.h"
#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/FrameRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/ui/EventSystem.h"
#include "game/PrefData.h"
#include "meta/NotiPopup.h"
#include "meta/UIController.h"
#include "units/Deleting.h"
#include "units/DeletePopup.h"
#include "units/Tutorial.h"
#include "units/UnitFigure.h"

using namespace engine;
using nlohmann::json;

namespace {

struct Window {
  int w, h;
};

class PointerPathTest : public ScriptTest, public ::testing::WithParamInterface<Window> {
 protected:
  PointerPathTest() { engine_->setScreenSize(GetParam().w, GetParam().h); }
  InstalledArt art_;

  static Vec2 middle(const json& r) { return {r[0].get<float>() + r[2].get<float>() / 2, r[1].get<float>() + r[3].get<float>() / 2}; }
  static Rect rectOf(const json& r) { return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()}; }
  // The dumped ally standing on `cell` (null json when none).
  static json allyOnCell(const json& s, int cell) {
    for (const json& a : s["allies"])
      if (a["cell"] == cell && !a["dead"].get<bool>()) return a;
    return json();
  }
  Vec2 cellMiddle(int cell) {
    auto q = lc().grid->screenQuad(cell);
    EXPECT_TRUE(q.has_value());
    // Where the quad's diagonals cross: the middle of the drawn cell.
    Vec2 a = (*q)[0], b = (*q)[2], c = (*q)[1], d = (*q)[3];
    float den = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
    float t = ((a.x - c.x) * (c.y - d.y) - (a.y - c.y) * (c.x - d.x)) / den;
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  }
  // Presses the middle of the figure on `from` as the dump reports it, glides to the middle of
  // the drawn cell `to` and releases.
  void dragByPixels(int from, int to) {
    json unit = allyOnCell(dump(), from);
    ASSERT_FALSE(unit.is_null()) << "no unit on cell " << from;
    Vec2 a = middle(unit["rect"]), b = cellMiddle(to);
    press(a);
    for (int i = 1; i <= 6; ++i) moveTo({a.x + (b.x - a.x) * i / 6, a.y + (b.y - a.y) * i / 6});
    frames(1);
    release(b);
    frames(2);
  }
};

// A bounding box of a quad overlaps a rectangle.
bool overlaps(const std::array<Vec2, 4>& q, const Rect& r) {
  float l = 1e9f, rt = -1e9f, t = 1e9f, b = -1e9f;
  for (Vec2 p : q) l = std::min(l, p.x), rt = std::max(rt, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
  return l < r.x + r.w && rt > r.x && t < r.y + r.h && b > r.y;
}

TEST_P(PointerPathTest, TheFirstLessonTakesAMoveOntoTheCellItsArrowPointsAtAndAnyOther) {
  for (int target : {11, 7, 13}) {
    SCOPED_TRACE("move onto cell " + std::to_string(target));
    startGame();
    advance(0.35);
    tap(lc().buy_human);
    advance(0.6);
    ASSERT_TRUE(lc().tutorial->arrow_move_animal->activeSelf()) << dump().dump();
    dragByPixels(1, target);
    EXPECT_EQ(PrefData::current_team(), team({{0, 0, 2}, {1, 0, target}}));
    EXPECT_FALSE(lc().tutorial->arrow_move_animal->activeSelf()) << "the lesson's step is done";
    EXPECT_TRUE(lc().tutorial->CompleteTutorial());
    // The next case starts as a new player again.
    engine_->scenes().loadNow(0);
    frames(2);
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt("rate_gdpr", 1);
    engine::PlayerPrefs::SetInt("rate_gdpr_value", 1);
  }
}

TEST_P(PointerPathTest, ADroppedUnitStandsOnItsCellAndIsPickedByItsHead) {
  // Moves onto an empty cell and a merge: after landing every figure stands on its cell as one
  // placed at load does, and a press on its head (where a floating figure's body would be, or a
  // neighbour) picks it up.
  PrefData::set_animal_level(10);  // no close-up of a new tier after the merge
  startAt(3, team({{0, 2, 0}, {1, 3, 6}, {0, 2, 12}, {1, 0, 8}}));
  const json before = dump();
  const Rect loadRect = rectOf(allyOnCell(before, 6)["rect"]);
  dragByPixels(6, 2);
  advance(0.6);
  json s = dump();
  EXPECT_EQ(PrefData::current_team(), team({{0, 2, 0}, {1, 3, 2}, {0, 2, 12}, {1, 0, 8}}));
  Rect r = rectOf(allyOnCell(s, 2)["rect"]);
  Vec2 feet = cellMiddle(2);
  EXPECT_NEAR(r.y + r.h, feet.y, 2.0) << "the figure's feet are on the cell's middle";
  EXPECT_NEAR(r.x + r.w / 2, feet.x, 2.0);
  EXPECT_NEAR(r.h / loadRect.h, 1.0, 0.2) << "as tall as it stood at load (the rows differ in depth)";
  // The head picks it.
  press({r.x + r.w / 2, r.y + r.h * 0.1f});
  EXPECT_EQ(Ally::current, allyOn(2));
  release({r.x + r.w / 2, r.y + r.h * 0.1f});
  advance(0.6);
  // So do the edges of its picture.
  for (Vec2 edge : {Vec2{r.x + r.w * 0.05f, r.y + r.h * 0.5f}, Vec2{r.x + r.w * 0.95f, r.y + r.h * 0.5f}, Vec2{r.x + r.w / 2, r.y + r.h * 0.03f}}) {
    press(edge);
    EXPECT_EQ(Ally::current, allyOn(2)) << "pressed at " << edge.x << ", " << edge.y;
    release(edge);
    advance(0.6);
  }
  // So does its ring, below its feet.
  std::optional<unit_figure::Figure> f = unit_figure::of(*allyOn(2));
  ASSERT_TRUE(f.has_value());
  Vec2 ring{f->ringCentre.x, f->ringCentre.y + f->ringRadii.y * 0.7f};
  ASSERT_GT(ring.y, r.y + r.h);
  press(ring);
  EXPECT_EQ(Ally::current, allyOn(2));
  release(ring);
  advance(0.6);

  dragByPixels(12, 0);  // a merge of the two e3 animals
  advance(0.6);
  s = dump();
  json merged = allyOnCell(s, 0);
  ASSERT_EQ(merged["tier"], 4);
  Rect m = rectOf(merged["rect"]);
  EXPECT_NEAR(m.y + m.h, cellMiddle(0).y, 2.0);
  // Every unit: its figure stands on its own cell.
  for (const json& a : s["allies"]) {
    Rect fr = rectOf(a["rect"]);
    EXPECT_NEAR(fr.y + fr.h, cellMiddle(a["cell"]).y, 2.0) << "unit on cell " << a["cell"];
  }
}

TEST_P(PointerPathTest, AHeldUnitPassesOverTheOthersWithoutShovingThemOffTheirCells) {
  startAt(3, team({{0, 4, 0}, {0, 2, 1}, {1, 3, 2}, {0, 0, 3}}));
  json unit = allyOnCell(dump(), 0);
  Vec2 a = middle(unit["rect"]);
  press(a);
  // Slowly across the three others, resting on each, then back onto its own cell.
  for (int cell : {1, 2, 3, 0})
    for (int i = 0; i < 20; ++i) moveTo(cellMiddle(cell));
  release(cellMiddle(0));
  advance(1.0);
  for (int cell : {0, 1, 2, 3}) {
    Ally* u = allyOn(cell);
    ASSERT_NE(u, nullptr);
    Vec3 d = u->transform().position() - lc().grid->grids[static_cast<size_t>(cell)]->position();
    EXPECT_LT(std::sqrt(d.x * d.x + d.z * d.z), 1e-3) << "the unit on cell " << cell << " stands on its cell";
  }
}

TEST_P(PointerPathTest, TheBinShowsClearOfEveryCellLightsUpAndOnlyADropOnItDeletes) {
  startAt(3, team({{0, 2, 0}, {1, 3, 4}, {0, 0, 9}}));
  json unit = allyOnCell(dump(), 0);
  Vec2 a = middle(unit["rect"]);
  press(a);
  moveTo({a.x, a.y - 20});
  frames(1);
  json s = dump();
  ASSERT_FALSE(s["bin"].is_null()) << "the bin shows while a unit is held";
  Rect bin = rectOf(s["bin"]["rect"]);
  const float sw = static_cast<float>(GetParam().w), sh = static_cast<float>(GetParam().h);
  EXPECT_TRUE(bin.x >= 0 && bin.y >= 0 && bin.x + bin.w <= sw && bin.y + bin.h <= sh) << "inside the window";
  for (int i = 0; i < 15; ++i) EXPECT_FALSE(overlaps(*lc().grid->screenQuad(i), bin)) << "the bin covers cell " << i;
  EXPECT_FALSE(s["bin"]["lit"].get<bool>());
  moveTo(bin.center());
  frames(1);
  EXPECT_TRUE(dump()["bin"]["lit"].get<bool>()) << "lit under the held unit";
  // Back off the bin onto the empty cell 14 and drop there: a move, not a deletion.
  Vec2 c14 = cellMiddle(14);
  moveTo(c14);
  release(c14);
  frames(2);
  EXPECT_FALSE(UIController::instace->deletePopup->isOpen());
  EXPECT_EQ(PrefData::current_team(), team({{0, 2, 14}, {1, 3, 4}, {0, 0, 9}}));

  // The script's path: a drop on the bin offers the unit; confirming removes it.
  std::vector<std::string> lines = run("grab 14\ndrop bin\nwait 0.5\ndump");
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("ERROR", 0), std::string::npos) << l;
  ASSERT_TRUE(UIController::instace->deletePopup->isOpen());
  EXPECT_TRUE(has(states(lines).back()["popups"], "DeletePopup"));
  UIController::instace->deletePopup->Confirm();
  EXPECT_EQ(PrefData::current_team(), team({{1, 3, 4}, {0, 0, 9}}));
}

TEST_P(PointerPathTest, TheHeldUnitsLandingCellIsLitAndATwinGlowsInItsOwnColour) {
  startAt(3, team({{0, 2, 0}, {0, 2, 12}, {1, 3, 4}}));
  json unit = allyOnCell(dump(), 0);
  press(middle(unit["rect"]));
  struct Case {
    int cell;
    const char* kind;
  };
  for (Case c : {Case{7, "move"}, Case{12, "merge"}, Case{4, "none"}, Case{0, "move"}}) {
    SCOPED_TRACE(c.cell);
    moveTo(cellMiddle(c.cell));
    frames(1);
    json t = dump()["drop_target"];
    ASSERT_FALSE(t.is_null());
    EXPECT_EQ(t["cell"], c.cell);
    EXPECT_EQ(t["kind"], c.kind);
    const ShapeRenderer* mark = lc().grid->grid_sprites[static_cast<size_t>(c.cell)];
    EXPECT_EQ(lc().grid->highlighted(c.cell), std::string(c.kind) != "none") << "a cell that sends the unit back stays dark";
    if (std::string(c.kind) == "merge") {
      EXPECT_EQ(mark->color.g, GridSelection::kMergeColor.g);
    }
    if (std::string(c.kind) == "move") {
      EXPECT_EQ(mark->color.r, GridSelection::kMoveColor.r);
    }
  }
  release(cellMiddle(0));
}

// A release on the twin's figure merges, also where its head stands above the grid's far row and
// no cell lies under the pointer.
TEST_P(PointerPathTest, AReleaseOnATwinsFigureAboveTheGridMerges) {
  PrefData::set_animal_level(10);  // no close-up of a new tier after the merge
  startAt(3, team({{0, 0, 2}, {0, 0, 5}}));
  const json s = dump();
  const Rect twin = rectOf(allyOnCell(s, 2)["rect"]);
  const Vec2 head{twin.x + twin.w / 2, twin.y + twin.h * 0.15f};
  auto far = lc().grid->screenQuad(2);
  ASSERT_TRUE(far.has_value());
  ASSERT_LT(head.y, std::min({(*far)[0].y, (*far)[1].y, (*far)[2].y, (*far)[3].y})) << "the head is above the grid";
  const Vec2 from = middle(allyOnCell(s, 5)["rect"]);
  press(from);
  for (int i = 1; i <= 6; ++i) moveTo({from.x + (head.x - from.x) * i / 6, from.y + (head.y - from.y) * i / 6});
  frames(1);
  const json t = dump()["drop_target"];
  ASSERT_FALSE(t.is_null());
  EXPECT_EQ(t["cell"], 2);
  EXPECT_EQ(t["kind"], "merge");
  release(head);
  advance(0.6);
  EXPECT_EQ(PrefData::current_team(), team({{0, 1, 2}}));
}

TEST_P(PointerPathTest, TheDumpGivesTheFiguresTheRendererDraws) {
  std::filesystem::path dir = app::ArtLibrary::defaultDir();
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no art folder at " << dir << ": run scripts/setup";
  std::string error;
  ASSERT_TRUE(app::checkArt(content_->art, error)) << error;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  startAt(3, team({{0, 2, 0}, {1, 3, 6}, {0, 9, 12}}));
  run("grab 6");  // one held up in the air as well
  json s = dump();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, GetParam().w, GetParam().h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(renderer);
  {
    app::FrameRenderer frame(renderer);
    frame.draw(*engine_);
    int matched = 0;
    for (const auto& f : frame.scene().figures()) {
      for (size_t i = 0; i < lc().allies.size(); ++i) {
        if (&lc().allies[i]->transform() != f.unit) continue;
        Rect dumped = rectOf(s["allies"][i]["rect"]);
        EXPECT_NEAR(dumped.x, f.rect.x, 0.1);
        EXPECT_NEAR(dumped.y, f.rect.y, 0.1);
        EXPECT_NEAR(dumped.w, f.rect.w, 0.1);
        EXPECT_NEAR(dumped.h, f.rect.h, 0.1);
        ++matched;
      }
    }
    EXPECT_EQ(matched, 3) << "every ally drawn as a picture";
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  run("drop 6");
  app::ArtLibrary::reset();
}

INSTANTIATE_TEST_SUITE_P(Windows, PointerPathTest, ::testing::Values(Window{540, 960}, Window{1200, 700}, Window{360, 640}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

}  // namespace
