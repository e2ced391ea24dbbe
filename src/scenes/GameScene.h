#pragma once
// Builds the splash scene (build index 0) and the game scene (build index 1) from the content.
#include <memory>

#include "scenes/GameContent.h"

namespace scenes {

// Registers both scenes with the running engine; the content must stay alive with them.
void registerScenes(std::shared_ptr<const GameContent> content);
void buildSplashScene();
void buildGameScene(const GameContent& content);

}  // namespace scenes
