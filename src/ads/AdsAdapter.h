#pragma once
// The game's one entry to advertising: every rewarded button asks for a video here with the
// player's level and its placement code, and hears the outcome through its own callbacks. A
// completed view is counted ("ads_count") and logged to the attribution and analytics services.
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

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

  static AdsAdapter* instance;

  // Completed rewarded views on this device (settings key "ads_count", absent reads as 0).
  static int32_t adscount();
  static void set_adscount(int32_t value);

  void Awake() override;
  void OnDestroy() override;

  // Returns at once. Exactly one of the callbacks runs later, on the main thread, unless this
  // adapter is destroyed first; either may be empty. On completion onComplete runs first, then the
  // view is counted and logged, so a reward is granted even if logging fails. A failed or
  // unavailable video calls onFail only: nothing is counted or logged.
  void ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFail, int32_t level, where placement);

  // One event with one string parameter to the attribution service (unless stopped) and to the
  // analytics service (once initialised). Errors are written to the error log, never thrown.
  static void LogAFAndFB(const std::string& eventName, const std::string& key, const std::string& value);

 private:
  void logCompletedView(int32_t level, where placement);
};
