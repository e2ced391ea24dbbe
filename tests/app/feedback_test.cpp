// Coins fly from a coin text that appears to the wallet, and only from texts that appear while
// the renderer watches (what is on screen at its first frame was not just earned).
#include <gtest/gtest.h>

#include "app/desktop/DrawList.h"
#include "app/desktop/Feedback.h"
#include "app/desktop/SceneContents.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

TEST(FeedbackTest, CoinsFlyFromNewCoinTextsForTheirFlightTime) {
  Log::setConsole(false);
  Engine engine;
  GameObject* cam = GameObject::create("cam");
  cam->setTag("MainCamera");
  auto* camera = cam->addComponent<Camera>();
  auto view = app::CameraView::of(camera, 540, 960);
  ASSERT_TRUE(view.has_value());
  auto text = [](const char* name, Vec3 at) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(at);
    o->addComponent<RectTransform>()->sizeDelta = {2, 1};
    return o;
  };
  GameObject* old = text("money0", {0, 0, 10});
  app::Feedback fb;
  app::SceneContents first = app::SceneContents::collect(engine);
  fb.update(first, *view, 0.0);
  EXPECT_EQ(fb.coinsInFlight(), 0u) << "on screen from the start";
  text("money1", {1, 0, 10});
  text("hp_bar", {2, 0, 10});  // not a coin text
  SDL_FPoint shake = fb.update(app::SceneContents::collect(engine), *view, 0.1);
  EXPECT_EQ(fb.coinsInFlight(), 3u);
  EXPECT_EQ(shake.x, 0);
  fb.update(app::SceneContents::collect(engine), *view, 0.2);
  EXPECT_EQ(fb.coinsInFlight(), 3u) << "a text that stays shown pays once";
  old->setActive(false);
  fb.update(app::SceneContents::collect(engine), *view, 0.3);
  old->setActive(true);
  fb.update(app::SceneContents::collect(engine), *view, 0.4);
  EXPECT_EQ(fb.coinsInFlight(), 6u) << "shown again: earned again";
  app::DrawList list;
  GameObject::create("PanelMoney")->addComponent<RectTransform>()->sizeDelta = {300, 90};  // where they fly to
  fb.draw(list, 0.1 + 0.16 + app::Feedback::kFlight + 0.01);  // the three leave 0.08 s apart
  EXPECT_EQ(fb.coinsInFlight(), 3u) << "the first three have landed";
  Log::setConsole(true);
}

}  // namespace
