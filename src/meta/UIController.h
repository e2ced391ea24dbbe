#pragma once
// The hub of the HUD: wallet panels, key slots, popups and the toast are reached through it. At
// every level load it decides which HUD buttons show, refreshes the key slots and the add-coins
// offer, counts down the free spin, detects a new calendar day and opens the start-up popups
// (offline earnings, daily reward, one-time offer, lucky wheel) one at a time.
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "foundation/EventChannel.h"

namespace engine {
class Text;
}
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
class BonusLevelPopup;
class Popup;
class LevelModel;

class UIController : public engine::Component {
 public:
  static UIController* instace;
  // Per run (reset by resetRun at application start).
  static bool show_rate_in_day;             // the rating popup was offered in this run
  static int32_t start_day_by_level;        // level_unlock at the first level load of this run
  static bool show_daily_after_first_level; // the daily-reward popup was started in this run
  static bool free_spin;                    // a new day was seen: the next automatic wheel is free
  static void resetRun();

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
  BonusLevelPopup* bonusLevelPopup = nullptr;

  engine::Text* txt_add_coin = nullptr;
  engine::GameObject* btn_add_coin = nullptr;
  engine::GameObject* btn_delete = nullptr;  // the delete zone shown while a unit is dragged
  engine::GameObject* btn_lucky_wheel = nullptr;
  engine::GameObject* btn_card = nullptr;
  engine::GameObject* btn_summon = nullptr;
  engine::GameObject* new_summon = nullptr;  // the "new" badge of the summon button
  engine::Text* txt_lucky_wheel_cd = nullptr;
  std::vector<engine::Transform*> key_slots;  // three slots; child 0 = key held, child 1 = empty
  // An offline-earnings popup is due and has not been closed yet.
  bool waiting_for_show_offline_earning = false;
  int32_t wheel_cd_duration = 600;  // seconds between free spins
  engine::RoutineHandle ieWheelCountdown;
  int64_t coin_add_video = 0;

  // Subscribes the HUD to the level: the wallet panels, the key slots, the toast and the popups
  // follow what the model announces (handed by the game scene).
  void listenTo(std::shared_ptr<LevelModel> model);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;

  // Refreshes the HUD at every level load.
  void ReloadLevel();
  void UpdateAddCoinText();
  void ShowAddCoin();
  void BtnLuckyWheel();
  // Restarts the free-spin countdown label (one routine at a time).
  void WheelCountdown();
  // The slot where the next key lands: slot key_count, the third one from 3 keys on.
  engine::Transform* GetKey();
  // One more key, at most 3.
  void AddKeyData();
  // Redraws the key slots.
  void AddKeyUI();
  // Shows the lucky box and hides the key slots until the next level load.
  void ShowLuckyBox();
  void ShowSetting();
  void ShowDictionary();
  void ShowSummon();
  void ShowNewSummonTag();
  void HideSummon();
  // The current local date and time (no network access).
  std::tm GetNetTime() const;

  // Seconds until the next free spin by the button (0 or less: free now).
  double wheelRemaining() const;
  // Neither of the other two start-up popups is open and no offline-earnings popup is due.
  bool gateOpen(const Popup* otherA, const Popup* otherB) const;

 private:
  engine::Routine OfflineEarningCheck();
  engine::Routine DayRolloverCheck(std::tm today);
  engine::Routine DailyRewardRoutine();
  engine::Routine OneTimeOfferRoutine();
  engine::Routine LuckyWheelRoutine();
  engine::Routine WheelCountdownRoutine();
  engine::Routine UpdateAddCoinLater();
  engine::RoutineHandle offlineCheck_;
  std::shared_ptr<LevelModel> model_;
  std::vector<EventChannel::Subscription> subscriptions_;
};
