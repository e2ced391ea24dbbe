#pragma once
// Shows a UI object only while a battle runs (the pre-battle UI is hidden and nothing is decided
// yet): the reinforcement button of the battle screen.
#include "engine/scene/Component.h"

namespace scenes {

class BattleOnlyUi : public engine::Component {
 public:
  engine::GameObject* target = nullptr;
  void Update() override;
};

}  // namespace scenes
