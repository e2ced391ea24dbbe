// The rewarded video as the window draws it: the overlay covers the game, and its close button
// appears once the countdown is over. PLONKO_SHOT=FILE also writes the last picture as a PNG.
#include <SDL_image.h>

#include <cstdlib>
#include <memory>

#include "RenderFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "platform/LocalAdNetwork.h"

using namespace engine;

TEST(AdOverlayRender, TheVideoCoversTheGameAndShowsItsCloseButtonAfterTheCountdown) {
  rendertest::useDummyVideo();
  Log::setConsole(false);
  Engine e;
  // A bright game screen behind it.
  GameObject* game = createCanvas("Game", {1080, 1920});
  GameObject* bg = createUiObject("bg", &game->transform());
  bg->getComponent<RectTransform>()->stretch();
  bg->addComponent<Image>()->color = Color{0.2f, 0.8f, 0.2f, 1};

  platform::LocalAdNetwork net(platform::AdPolicy::complete, /*autoClose=*/false);
  net.init("abcdefghi");
  net.showRewardedVideo();
  e.runFrames(2);
  auto dark = [](SDL_Color c) { return c.r < 40 && c.g < 40 && c.b < 60; };
  auto light = [](SDL_Color c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  const Rect corner{0, 0, 60, 60};
  auto closeRect = [] { return GameObject::find("btn_close_ad")->getComponent<RectTransform>()->screenRect(); };

  rendertest::Picture counting = rendertest::render(e);
  ASSERT_TRUE(counting.valid());
  EXPECT_GT(counting.share(corner, dark), 0.95) << "the game is covered";
  EXPECT_EQ(GameObject::find("btn_close_ad"), nullptr);

  e.advance(platform::LocalAdNetwork::kVideoSeconds);
  ASSERT_NE(GameObject::find("btn_close_ad"), nullptr);
  rendertest::Picture done = rendertest::render(e);
  EXPECT_GT(done.share(closeRect(), light, 6), 0.6) << "the close button is drawn";
  if (const char* shot = std::getenv("PLONKO_SHOT")) IMG_SavePNG(done.surface.get(), shot);
  Log::setConsole(true);
}
