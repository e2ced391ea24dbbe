#include "ads/AdsAdapter.h"

#include <exception>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "platform/Services.h"

using namespace engine;

AdsAdapter* AdsAdapter::instance = nullptr;

const char* AdsAdapter::whereName(where placement) {
  static constexpr const char* kNames[] = {
      "rw_add_coin_in_home", "rw_x2_daily_reward", "rw_claim_gift_popup", "rw_buy_animal",     "rw_buy_human",
      "rw_get_coin_new_ally_popup", "rw_x2_coin_win", "inter_next_level", "btn_get_more_key", "btn_spin_by_video",
      "btn_claim_daily_next_day", "no_touch", "btn_one1time", "offline_earning", "rw_go_bonus_level"};
  auto i = static_cast<int32_t>(placement);
  return i >= 0 && i < static_cast<int32_t>(std::size(kNames)) ? kNames[i] : "unknown";
}

int32_t AdsAdapter::adscount() { return PlayerPrefs::GetInt("ads_count", 0); }
void AdsAdapter::set_adscount(int32_t value) { PlayerPrefs::SetInt("ads_count", value); }

void AdsAdapter::Awake() {
  if (instance && instance != this) {
    destroy(gameObject());
    return;
  }
  instance = this;
  // The facade serves the whole run: its parent survives scene loads.
  if (Transform* parent = transform().parent()) parent->gameObject()->dontDestroyOnLoad();
  Log::info("init ads");
}

void AdsAdapter::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsAdapter::ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFail, int32_t level,
                                   where placement) {
  Ref<AdsAdapter> self(this);
  auto completed = [self, onComplete = std::move(onComplete), level, placement] {
    if (!self) return;
    if (onComplete) onComplete();
    if (AdsAdapter* a = self.get()) a->logCompletedView(level, placement);
  };
  auto failed = [self, onFail = std::move(onFail)] {
    if (self && onFail) onFail();
  };
  platform::AdNetwork::current().showRewarded(std::move(completed), std::move(failed));
}

void AdsAdapter::logCompletedView(int32_t level, where placement) {
  const int32_t count = adscount() + 1;
  set_adscount(count);
  const std::string L = std::to_string(level);
  const std::string W = whereName(placement);
  if (count == 1) LogAFAndFB("unique_user", L, L);
  LogAFAndFB("level " + L + " rw at " + W, L, L);
  LogAFAndFB("ads_count " + std::to_string(count) + " at level " + L + " at " + W, L, L);
}

void AdsAdapter::LogAFAndFB(const std::string& eventName, const std::string& key, const std::string& value) {
  try {
    platform::IAttribution& af = platform::Attribution::current();
    if (!af.isStopped()) af.sendEvent(eventName, {{key, value}});
  } catch (const std::exception& e) {
    Log::error("LogAFAndFB " + eventName + " (attribution): " + e.what());
  }
  try {
    platform::IAnalytics& fb = platform::Analytics::current();
    if (fb.initialized()) fb.logEvent(eventName, key, value);
  } catch (const std::exception& e) {
    Log::error("LogAFAndFB " + eventName + " (analytics): " + e.what());
  }
}
