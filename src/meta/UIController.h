#pragma once
// The hub of the HUD: wallet panels, key slots, popups and the toast are reached through it.
#include <vector>

#include "engine/scene/Component.h"

class PanelMoney;

class UIController : public engine::Component {
 public:
  static UIController* instace;

  PanelMoney* panelMoney = nullptr;
  std::vector<engine::Transform*> key_slots;  // three slots; child 0 = key held, child 1 = empty

  void Awake() override;
  void OnDestroy() override;

  // Refreshes the HUD at every level load.
  void ReloadLevel();
  // The slot where the next key lands: slot key_count, the third one from 3 keys on.
  engine::Transform* GetKey();
  // One more key, at most 3.
  void AddKeyData();
  // Redraws the key slots.
  void AddKeyUI();
  void UpdateAddCoinText() {}
};
