#pragma once
// The hub of the HUD: wallet panels, key slots, popups and the toast are reached through it.
#include <vector>

#include "engine/scene/Component.h"

class PanelMoney;
class PanelGem;
class NotiPopup;
class WinPopup;
class LuckyBoxPopup;
class DeletePopup;
class NewLevelPopup;
class DailyReward;
class LuckyWheelPopup;
class Only1TimePopup;
class OfflineEarningPopup;
class SummonPopup;
class DictionaryPopup;
class SettingPopup;
class GiftPopup;
class NewMapPopup;
class RatingPopup;

class UIController : public engine::Component {
 public:
  static UIController* instace;

  PanelMoney* panelMoney = nullptr;
  PanelGem* panelGem = nullptr;
  ::NotiPopup* NotiPopup = nullptr;  // the toast
  WinPopup* winPopup = nullptr;
  LuckyBoxPopup* luckyBoxPopup = nullptr;
  DeletePopup* deletePopup = nullptr;
  NewLevelPopup* newLevelPopup = nullptr;
  DailyReward* dailyRewardPopup = nullptr;
  LuckyWheelPopup* luckyWheelPopup = nullptr;
  Only1TimePopup* only1TimePopup = nullptr;
  OfflineEarningPopup* offlineEarningPopup = nullptr;
  SummonPopup* summonPopup = nullptr;
  DictionaryPopup* dictionaryPopup = nullptr;
  SettingPopup* settingPopup = nullptr;
  GiftPopup* giftPopup = nullptr;
  NewMapPopup* newMapPopup = nullptr;
  RatingPopup* ratingPopup = nullptr;
  // An offline-earnings popup is due and has not been closed yet.
  bool waiting_for_show_offline_earning = false;
  engine::GameObject* btn_delete = nullptr;  // the delete zone shown while a unit is dragged
  engine::GameObject* btn_summon_tag = nullptr;
  engine::GameObject* btn_card = nullptr;  // the collection button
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
  void ShowNewSummonTag();
  void HideSummon() {}
  // Restarts the free-spin countdown of the lucky-wheel button.
  void WheelCountdown() {}
  // Shows the lucky box and hides the key slots until the next level load.
  void ShowLuckyBox();
};
