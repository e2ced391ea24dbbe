// A unit held over the bin is drawn over it (the HUD), so the player sees what is about to be
// deleted: where the held figure and the bin overlap, the frame shows the figure, not the bin.
#include <SDL.h>

#include <filesystem>

#include "ScriptFixture.h"
#include "InstalledArt.h"
#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/FrameRenderer.h"
#include "app/desktop/Screenshot.h"
#include "game/PrefData.h"
#include "units/UnitFigure.h"

using namespace engine;
using nlohmann::json;

namespace {

// Picks a unit up by script, moves it until its figure is centred on the bin, then renders the
// same moment twice, with the unit active and inactive. Pixels that differ where figure and bin
// overlap come from the unit; were the bin painted over it, they would match. No frames run
// between the two renders, so the unit's presence is the one thing the test changes.
class HeldOverBinTest : public ScriptTest {
 protected:
  InstalledArt art_;
  static Rect rectOf(const json& r) { return {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()}; }
};

TEST_F(HeldOverBinTest, TheHeldUnitIsDrawnOverTheBin) {
  std::filesystem::path dir = app::ArtLibrary::defaultDir();
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no art folder at " << dir << ": run scripts/setup";
  std::string error;
  ASSERT_TRUE(app::checkArt(content_->art, error)) << error;
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine_->setScreenSize(540, 960);
  PrefData::set_level_unlock(3);
  PrefData::set_current_team(team({{0, 3, 6}, {1, 2, 0}}));
  startGame();
  advance(0.5);
  run("grab 6");
  Rect bin = rectOf(dump()["bin"]["rect"]);
  // Held with its middle over the bin's middle.
  Ally* held = allyOn(6);
  ASSERT_NE(held, nullptr);
  Rect fig = unit_figure::of(*held)->rect;
  Vec2 grabbed = engine_->input().mousePosition();
  // The pointer may hold the figure off its middle, so it moves by the distance between the two
  // centres. With the pointer at (275, 590), the figure's centre at (270, 600) and the bin's at
  // (100, 900), it goes to (105, 890).
  Vec2 to{grabbed.x + bin.center().x - fig.center().x, grabbed.y + bin.center().y - fig.center().y};
  run("pointer move " + std::to_string(static_cast<int>(to.x)) + " " + std::to_string(static_cast<int>(to.y)));
  frames(10);
  json s = dump();
  ASSERT_TRUE(s["bin"]["lit"].get<bool>()) << "the held unit is over the bin";
  // Measured again, because the earlier box is where the figure stood before the move.
  fig = unit_figure::of(*held)->rect;
  const float x0 = std::max(fig.x, bin.x), y0 = std::max(fig.y, bin.y);
  const float x1 = std::min(fig.x + fig.w, bin.x + bin.w), y1 = std::min(fig.y + fig.h, bin.y + bin.h);
  // More than 20 pixels each way leaves at least 16 to compare after the 2-pixel inset below.
  ASSERT_GT(x1 - x0, 20);
  ASSERT_GT(y1 - y0, 20);

  SDL_Surface* with = app::Screenshot::render(*engine_).release();
  held->gameObject()->setActive(false);
  SDL_Surface* without = app::Screenshot::render(*engine_).release();
  // Active again before the drop, which needs the held unit.
  held->gameObject()->setActive(true);
  ASSERT_TRUE(with && without);
  int total = 0, changed = 0;
  for (int y = static_cast<int>(y0) + 2; y < static_cast<int>(y1) - 2; ++y)
    for (int x = static_cast<int>(x0) + 2; x < static_cast<int>(x1) - 2; ++x) {
      const auto at = [&](SDL_Surface* p) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p->pixels) + static_cast<ptrdiff_t>(y) * p->pitch)[x];
      };
      ++total;
      changed += at(with) != at(without) ? 1 : 0;
    }
  SDL_FreeSurface(with);
  SDL_FreeSurface(without);
  ASSERT_GT(total, 0);
  // A share, since a figure need not fill its box: of 2000 compared pixels, more than 800 must
  // differ.
  EXPECT_GT(static_cast<double>(changed) / total, 0.4) << "the figure shows over the bin";
  run("drop 6");
}

}  // namespace
