#include "meta/UIController.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "game/PrefData.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/PanelGem.h"
#include "meta/PanelMoney.h"

UIController* UIController::instace = nullptr;

void UIController::Awake() { instace = this; }

void UIController::OnDestroy() {
  if (instace == this) instace = nullptr;
}

void UIController::ReloadLevel() {
  for (engine::Transform* s : key_slots) s->gameObject()->setActive(true);
  AddKeyUI();
  if (panelMoney) panelMoney->CountCoin(PrefData::long_coin());
  if (panelGem) panelGem->CountCoin(PrefData::gem());
}

engine::Transform* UIController::GetKey() {
  int count = LuckyBoxPopup::key_count();
  if (count > 3) {
    count = 3;
    LuckyBoxPopup::set_key_count(3);
  }
  size_t i = count >= 3 ? 2 : static_cast<size_t>(std::max(0, count));
  return i < key_slots.size() ? key_slots[i] : nullptr;
}

void UIController::AddKeyData() {
  int count = LuckyBoxPopup::key_count();
  LuckyBoxPopup::set_key_count(count < 3 ? count + 1 : 3);
}

void UIController::AddKeyUI() {
  int count = LuckyBoxPopup::key_count();
  for (size_t i = 0; i < key_slots.size(); ++i) {
    engine::Transform* s = key_slots[i];
    if (s->childCount() > 0) s->getChild(0)->gameObject()->setActive(static_cast<int>(i) < count);
    if (s->childCount() > 1) s->getChild(1)->gameObject()->setActive(static_cast<int>(i) >= count);
  }
}

void UIController::ShowNewSummonTag() {
  if (btn_summon_tag) btn_summon_tag->setActive(true);
}

void UIController::ShowLuckyBox() {
  if (luckyBoxPopup) luckyBoxPopup->Show();
  for (engine::Transform* s : key_slots) s->gameObject()->setActive(false);
}
