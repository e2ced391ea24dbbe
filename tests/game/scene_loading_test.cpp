/*
 * Runs the splash scene into the game scene and checks that loading lasts about three seconds at
 * least and shows its full percentage before the game starts.
 */
#include "GameFixture.h"
#include "engine/ui/Graphic.h"
#include "game/SceneData.h"

using namespace engine;

TEST_F(GameTest, SplashLoadsTheGameSceneNoEarlierThanThreeSeconds) {
  scenes::registerScenes(content_);
  engine_->scenes().loadNow(0);
  SceneData* loader = GameObject::findObjectOfType<SceneData>();
  ASSERT_NE(loader, nullptr);
  advance(2.95);
  EXPECT_EQ(engine_->scenes().activeSceneName(), "Splash");
  bool sawHundred = false;
  for (int i = 0; i < 60 && engine_->scenes().activeSceneName() == "Splash"; ++i) {
    frames(1);
    // On the last pass the scene may already have changed; loader can still be read because it
    // survives the switch.
    sawHundred |= loader->txtLoading->text == "Loading 100%";
  }
  EXPECT_TRUE(sawHundred);
  EXPECT_EQ(engine_->scenes().activeSceneName(), "Home");
  EXPECT_NE(GameObject::findObjectOfType<SceneData>(), nullptr) << "the loader survives into the game scene";
  frames(3);
  ASSERT_NE(LevelControl::instance, nullptr);
  EXPECT_EQ(lc().allies.size(), 1u);
}
