// At any window size and shape the whole HUD stays on screen (wallets, title, start button) and the
// grid's outer columns stay in view.
#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/GameFixture.h"
#include "game/GridSelection.h"
#include "scenes/CameraFit.h"

using namespace engine;

namespace {

class WindowFitTest : public GameTest {};

TEST_F(WindowFitTest, HudAndGridStayOnScreenAtEveryWindowShape) {
  startGame();
  advance(0.5);
  const char* hud[] = {"PanelMoney", "PanelGem", "txt_level", "btn_start", "key_slot2", "btn_setting"};
  for (auto [w, h] : {std::pair{540, 960}, {1920, 1080}, {2560, 1080}, {400, 1000}, {1000, 1000}, {180, 320}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    engine_->setScreenSize(w, h);
    frames(2);
    for (const char* name : hud) {
      GameObject* o = GameObject::find(name);
      ASSERT_NE(o, nullptr) << name;
      Rect r = o->getComponent<RectTransform>()->screenRect();
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, -0.5f) << name;
      EXPECT_LE(r.x + r.w, w + 0.5f) << name;
      EXPECT_LE(r.y + r.h, h + 0.5f) << name;
    }
    // The outer cells' outer edges are in view.
    for (Transform* cell : lc().grid->grids) {
      for (float dx : {-0.9f, 0.9f}) {
        Vec3 p = Camera::main()->WorldToScreenPoint(cell->position() + Vec3{dx, 0, 0});
        EXPECT_GE(p.x, 0) << cell->gameObject()->name();
        EXPECT_LE(p.x, w) << cell->gameObject()->name();
      }
    }
  }
}

TEST(CameraFitTest, NarrowScreensWidenTheViewToKeepItsWidth) {
  EXPECT_FLOAT_EQ(CameraFit::fovFor(70, 9.0f / 16, 9.0f / 16), 70);
  EXPECT_FLOAT_EQ(CameraFit::fovFor(70, 9.0f / 16, 16.0f / 9), 70);  // wide: the height is kept
  float narrow = CameraFit::fovFor(70, 9.0f / 16, 0.4f);
  EXPECT_NEAR(std::tan(narrow * kDeg2Rad / 2) * 0.4f, std::tan(35 * kDeg2Rad) * 9.0f / 16, 1e-4f);
  EXPECT_FLOAT_EQ(CameraFit::fovFor(70, 9.0f / 16, 0), 70);  // a degenerate screen changes nothing
}

}  // namespace
