#pragma once
// The game's one entry to advertising. Created in the first scene (its parent survives scene
// loads), it starts the ad stack once: the attribution SDK's ad-revenue module, the mediation
// adapter behind the consent gate, the analytics SDK (through the warehouse bridge) and app-open
// ads. Every rewarded button asks for a video here with the player's level and its placement code,
// and hears the outcome through its own callbacks; a completed view is counted ("ads_count") and
// logged to the attribution SDK, the analytics SDK and the warehouse.
//
// In a release build the engine log is switched off for the whole run once the facade exists (lines
// written before, such as the settings and service-address errors of start-up, still show).
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

class JoxMediation_Adapter;

class AdsAdapter : public engine::Component {
 public:
  // Placement codes. Names and numbers appear in event names and logs, so they never change.
  enum class where : int32_t {
    rw_add_coin_in_home = 0,
    rw_x2_daily_reward = 1,
    rw_claim_gift_popup = 2,
    rw_buy_animal = 3,
    rw_buy_human = 4,
    rw_get_coin_new_ally_popup = 5,
    rw_x2_coin_win = 6,
    inter_next_level = 7,
    btn_get_more_key = 8,
    btn_spin_by_video = 9,
    btn_claim_daily_next_day = 10,
    no_touch = 11,
    btn_one1time = 12,
    offline_earning = 13,
    rw_go_bonus_level = 14,
  };
  // "rw_buy_animal" for where::rw_buy_animal; "unknown" for a value outside the table.
  static const char* whereName(where placement);

  // Whether this is a release build (the log switch above).
  static bool releaseBuild();

  static AdsAdapter* instance;

  JoxMediation_Adapter* adapter = nullptr;  // made by Init on the child object "adapter"
  engine::TemplatePtr canvas_GDPR;          // the consent popup's canvas, shown on the first start

  // Completed rewarded views on this device (settings key "ads_count", absent reads as 0).
  static int32_t adscount();
  static void set_adscount(int32_t value);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Start-up of the ad stack; Awake calls it.
  void Init();

  // Returns at once. Exactly one of the callbacks runs, on the main thread, unless this facade is
  // destroyed first; either may be empty. On completion onComplete runs first, then the view is
  // counted and logged, so a reward is granted even if logging fails. A failed or unavailable
  // video calls onFail only: nothing is counted or logged.
  void ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFail, int32_t level, where placement);

  // One event with one string parameter to the attribution SDK (unless stopped) and to the
  // analytics SDK (once AnalyticsRemote has found it usable). Errors are written to the error log,
  // never thrown.
  static void LogAFAndFB(const std::string& eventName, const std::string& key, const std::string& value);

 private:
  void logCompletedView(int32_t level, where placement);
};
