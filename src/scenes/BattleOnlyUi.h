#pragma once
// Shows a UI object only while a battle runs (started and not yet decided; a merge close-up also
// hides the pre-battle UI, but no battle runs then): the reinforcement button of the battle screen.
#include "engine/scene/Component.h"

namespace scenes {

class BattleOnlyUi : public engine::Component {
 public:
  engine::GameObject* target = nullptr;
  void Update() override;
};

}  // namespace scenes
