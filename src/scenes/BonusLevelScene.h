#pragma once
// Builds the bonus level: the hand-made layouts of units and enemies (inactive until played) and
// the offer popup that leads into it.
#include <vector>

#include "scenes/GameContent.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class BonusLevelPopup;

namespace scenes {
std::vector<engine::GameObject*> buildBonusLayouts(const GameContent& content);
BonusLevelPopup* buildBonusLevelPopup(engine::Transform* ui);
}  // namespace scenes
