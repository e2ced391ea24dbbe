#include "scenes/BattleOnlyUi.h"

#include "engine/scene/GameObject.h"
#include "game/LevelControl.h"

namespace scenes {

void BattleOnlyUi::Update() {
  LevelControl* lc = LevelControl::instance;
  if (!target || !lc || !lc->start_ui) return;
  bool battle = !lc->start_ui->activeSelf() && lc->winstatus == ::winstatus::none && !lc->allies.empty();
  if (target->activeSelf() != battle) target->setActive(battle);
}

}  // namespace scenes
