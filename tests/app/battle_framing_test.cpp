// The battle framed clear of the HUD: during a level-24 battle with a full grid, at a phone-shaped,
// a wide and a small window, no unit's figure (as the dump and the renderer report it) overlaps a
// HUD button the player can press.
#include <SDL.h>

#include <filesystem>

#include "ScriptFixture.h"
#include "InstalledArt.h"
#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/FrameRenderer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/PrefData.h"
#include "scenes/BattleFraming.h"
#include "units/UnitFigure.h"

using namespace engine;
using nlohmann::json;

namespace {

struct Window {
  int w, h;
};

bool overlaps(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }
Rect rectOf(const json& r) { return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()}; }

class BattleFramingTest : public ScriptTest, public ::testing::WithParamInterface<Window> {
 protected:
  BattleFramingTest() { engine_->setScreenSize(GetParam().w, GetParam().h); }
  InstalledArt art_;
  // The HUD buttons the dump lists as visible, by their drawn rectangles.
  std::vector<std::pair<std::string, Rect>> hudButtons(const json& s) {
    std::vector<std::pair<std::string, Rect>> out;
    for (Button* b : GameObject::findObjectsOfType<Button>()) {
      const std::string name = b->gameObject()->name();
      bool listed = false;
      for (const json& v : s["visible"]) listed = listed || v == name;
      if (listed && b->isActiveAndEnabled())
        out.push_back({name, b->gameObject()->getComponent<RectTransform>()->screenRect()});
    }
    return out;
  }
  // Every living unit's figure, from the dump and (with the pictures) from the renderer.
  std::vector<std::pair<std::string, Rect>> figures(const json& s, bool drawn) {
    std::vector<std::pair<std::string, Rect>> out;
    for (const char* side : {"allies", "enemies"})
      for (const json& u : s[side])
        if (!u["dead"].get<bool>() && u.contains("rect") && !u["rect"].is_null()) out.push_back({side, rectOf(u["rect"])});
    if (!drawn) return out;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, GetParam().w, GetParam().h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    EXPECT_TRUE(renderer);
    if (renderer) {
      app::FrameRenderer frame(renderer);
      frame.draw(*engine_);
      for (const auto& f : frame.scene().figures()) out.push_back({"drawn", {f.rect.x, f.rect.y, f.rect.w, f.rect.h}});
      SDL_DestroyRenderer(renderer);
    }
    SDL_FreeSurface(surface);
    return out;
  }
};

TEST_P(BattleFramingTest, NoFigureOfAFullBattleOverlapsAHudButton) {
  bool art = std::filesystem::is_directory(app::ArtLibrary::defaultDir());
  std::string error;
  if (art) ASSERT_TRUE(app::checkArt(content_->art, error)) << error;
  else app::ArtLibrary::configure(content_->art, "/nonexistent/art");
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Level 24 with 14 allies of mixed tiers on the grid.
  PrefData::set_level_unlock(23);
  std::string t = R"({"positions":[)";
  for (int i = 0; i < 14; ++i)
    t += (i ? "," : "") + std::string(R"({"type":)") + std::to_string(i % 2) + R"(,"evolution":)" + std::to_string((i / 2) % 7) +
         R"(,"index_pos":)" + std::to_string(i) + "}";
  PrefData::set_current_team(t + "]}");
  startGame();
  advance(0.5);
  ASSERT_EQ(dump()["popups"], json::array());
  ASSERT_EQ(lc().allies.size(), 14u);
  const size_t enemies = lc().enemies.size();
  ASSERT_GE(enemies, 8u);
  lc().StartBattle();
  for (double at : {1.1, 2.5, 5.0}) {
    advance(at - (at == 1.1 ? 0.0 : at == 2.5 ? 1.1 : 2.5));  // the camera's move takes 1 s
    ASSERT_TRUE(approx(Camera::main()->transform().position(), LevelControl::kBattleCameraPosition, 0.01f));
    json s = dump();
    auto buttons = hudButtons(s);
    ASSERT_GE(buttons.size(), 3u) << "the HUD's side buttons show in battle";
    for (const auto& [who, r] : figures(s, art))
      for (const auto& [name, b] : buttons)
        EXPECT_FALSE(overlaps(r, b)) << "at " << at << " s a figure of the " << who << " [" << r.x << ", " << r.y << ", " << r.w << ", "
                                     << r.h << "] overlaps " << name << " [" << b.x << ", " << b.y << ", " << b.w << ", " << b.h << "]";
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, BattleFramingTest, ::testing::Values(Window{540, 960}, Window{1200, 700}, Window{360, 640}),
                         [](const auto& info) { return std::to_string(info.param.w) + "x" + std::to_string(info.param.h); });

// The clear area avoids every obstacle and stays centred; the fit puts content inside it.
TEST(BattleFramingMath, TheClearAreaAvoidsTheButtonsAndTheFitPutsTheBattleInIt) {
  const std::vector<Rect> buttons{{10, 150, 120, 60}, {15, 225, 90, 95}, {440, 230, 80, 80}, {405, 820, 110, 75}};
  Rect area = battle_framing::clearArea(540, 960, buttons, 1.1f);
  for (const Rect& b : buttons) EXPECT_FALSE(overlaps(area, b));
  EXPECT_NEAR(area.x + area.w / 2, 270, 0.5);
  EXPECT_GE(area.h, 480);
  const Rect content{0, 200, 540, 500};
  battle_framing::Frame f = battle_framing::fit(content, area, 540, 960);
  EXPECT_LE(f.zoom, 1.0f);
  const float x0 = 270 + f.zoom * (content.x - 270) + f.shift.x, y0 = 480 + f.zoom * (content.y - 480) + f.shift.y;
  EXPECT_GE(x0, area.x - 0.5f);
  EXPECT_GE(y0, area.y - 0.5f);
  EXPECT_LE(x0 + f.zoom * content.w, area.x + area.w + 0.5f);
  EXPECT_LE(y0 + f.zoom * content.h, area.y + area.h + 0.5f);
}

}  // namespace
