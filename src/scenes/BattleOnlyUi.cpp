/*
 * Polls the level control and switches the target only when its active state differs from the
 * battle's.
 */
#include "scenes/BattleOnlyUi.h"

#include "engine/scene/GameObject.h"
#include "game/LevelControl.h"

namespace scenes {

void BattleOnlyUi::Update() {
  LevelControl* lc = LevelControl::instance;
  if (!target || !lc) return;
  bool battle = lc->BattleRunning();
  if (target->activeSelf() != battle) target->setActive(battle);
}

}  // namespace scenes
