/*
 * Starts the ad stack when the component awakes, then passes rewarded requests to the mediation
 * adapter and records the views that complete. Awake claims the static instance and calls Init,
 * which creates the adapter and sets it up once a consent answer is stored or given, or at once if
 * there is no popup to ask. Start ties the app-open ad to the return to the foreground, and
 * OnDestroy unties it. ShowRewardedVideo wraps the caller's callbacks so that they fall silent
 * once the component is gone; a completed view ends in logCompletedView.
 */
#include "ads/AdsAdapter.h"

#include <exception>
#include <iterator>

#include "ads/AnalyticsRemote.h"
#include "ads/JoxMediation_IS_Adapter.h"
#include "ads/PopupGDPR.h"
#include "analytics/messages/OrvexXJox.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "foundation/StoredNumber.h"
#include "platform/Services.h"

using namespace engine;

AdsAdapter* AdsAdapter::instance = nullptr;

const char* AdsAdapter::whereName(where placement) {
  // Indexed by the placement's number, so the order must follow the enum: btn_one1time is 12 and
  // picks the thirteenth name.
  static constexpr const char* kNames[] = {
      "rw_add_coin_in_home", "rw_x2_daily_reward", "rw_claim_gift_popup", "rw_buy_animal",     "rw_buy_human",
      "rw_get_coin_new_ally_popup", "rw_x2_coin_win", "inter_next_level", "btn_get_more_key", "btn_spin_by_video",
      "btn_claim_daily_next_day", "no_touch", "btn_one1time", "offline_earning", "rw_go_bonus_level"};
  auto i = static_cast<int32_t>(placement);
  return i >= 0 && i < static_cast<int32_t>(std::size(kNames)) ? kNames[i] : "unknown";
}

bool AdsAdapter::releaseBuild() {
#ifdef PG_RELEASE_BUILD
  return true;
#else
  return false;
#endif
}

// The upper bound stops one short of INT32_MAX, which leaves room for the + 1 in logCompletedView.
int32_t AdsAdapter::adscount() { return static_cast<int32_t>(readStoredNumber("ads_count", 0, 0, INT32_MAX - 1)); }
void AdsAdapter::set_adscount(int32_t value) { PlayerPrefs::SetInt("ads_count", value); }

void AdsAdapter::Awake() {
  // A second facade removes its own object and returns before Init, so the stack is not started
  // twice.
  if (instance && instance != this) {
    destroy(gameObject());
    return;
  }
  instance = this;
  // The facade serves the whole run: its parent survives scene loads.
  if (Transform* parent = transform().parent()) parent->gameObject()->dontDestroyOnLoad();
  // Release builds keep device ids and message bodies off the console for the whole run.
  if (releaseBuild()) Log::setEnabled(false);
  Init();
  orvex::OrvexXJox::Instance().Init();
}

void AdsAdapter::Init() {
  Log::info("init ads");
  platform::Attribution::current().startAdRevenue({});
  GameObject* child = GameObject::create("adapter", &transform());
  adapter = child->addComponent<JoxMediation_IS_Adapter>();

  // Consent gate: the stored answer, or the popup on the first start. Only the adapter's set-up
  // waits for it.
  Ref<JoxMediation_Adapter> a(adapter);
  if (PopupGDPR::rate_gdpr()) {
    // Consent is handed over before Setup, because Setup is what initialises the SDK.
    platform::AdNetwork::current().setConsent(PopupGDPR::rate_gdpr_value());
    adapter->Setup(true);
    return;
  }
  GameObject* canvas = canvas_GDPR ? instantiate(canvas_GDPR) : nullptr;
  PopupGDPR* popup = canvas ? canvas->getComponentInChildren<PopupGDPR>(true) : nullptr;
  if (!popup) {
    // Without the popup nobody could ever answer: the SDK is set up with consent unknown.
    Log::warning("No consent popup in this scene: ads are set up without the player's answer");
    if (canvas) destroy(canvas);
    adapter->Setup(true);
    return;
  }
  // The question stays on screen through the scene load that follows the splash.
  canvas->dontDestroyOnLoad();
  // The popup may outlive the adapter, hence the weak look-up. Until the answer comes the adapter
  // is not set up and fails each rewarded request at once.
  popup->onComplete.add([a] {
    if (JoxMediation_Adapter* live = a.get()) live->Setup(true);
  });
}

void AdsAdapter::Start() {
  if (instance != this) return;
  platform::IAppOpenAds& appOpen = platform::AppOpenAds::current();
  appOpen.loadAd();
  appOpen.onAppStateChanged([](platform::AppState state) {
    Log::info(std::string("App State is ") + platform::appStateName(state));
    if (state == platform::AppState::Foreground) platform::AppOpenAds::current().showAdIfAvailable();
  });
}

void AdsAdapter::OnDestroy() {
  // A rejected duplicate must not clear the live facade's instance or its app-state handler.
  if (instance != this) return;
  instance = nullptr;
  platform::AppOpenAds::current().onAppStateChanged(nullptr);
}

void AdsAdapter::ShowRewardedVideo(std::function<void()> onComplete, std::function<void()> onFail, int32_t level,
                                   where placement) {
  Ref<AdsAdapter> self(this);
  auto completed = [self, onComplete = std::move(onComplete), level, placement] {
    if (!self) return;
    if (onComplete) onComplete();
    // The facade is looked up again because onComplete may have destroyed it.
    if (AdsAdapter* a = self.get()) a->logCompletedView(level, placement);
  };
  auto failed = [self, onFail = std::move(onFail)] {
    if (self && onFail) onFail();
  };
  if (!adapter) {
    failed();
    return;
  }
  adapter->ShowRewardedAd(std::move(completed), std::move(failed));
}

void AdsAdapter::logCompletedView(int32_t level, where placement) {
  // The new count is stored before anything is sent. For example, a fifth view at level 3 for
  // rw_buy_animal sends "ads_count 5 at level 3 at rw_buy_animal", while the warehouse gets level
  // 4.
  const int32_t count = adscount() + 1;
  set_adscount(count);
  const std::string L = std::to_string(level);
  const std::string W = whereName(placement);
  if (count == 1) LogAFAndFB("unique_user", L, L);
  LogAFAndFB("level " + L + " rw at " + W, L, L);
  LogAFAndFB("ads_count " + std::to_string(count) + " at level " + L + " at " + W, L, L);
  orvex::OrvexXJox::Instance().LogAds(level + 1, orvex::AdType::Reward, W);
}

namespace {
// Call it only from inside a catch block: the bare throw raises the current exception again to
// find its type, and with none active it ends the program.
void logFailure(const std::string& eventName, const char* service) {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::error("LogAFAndFB " + eventName + " (" + service + "): " + e.what());
  } catch (...) {
    Log::error("LogAFAndFB " + eventName + " (" + service + "): unknown exception");
  }
}
}  // namespace

void AdsAdapter::LogAFAndFB(const std::string& eventName, const std::string& key, const std::string& value) {
  // Each service has its own try block, so a failure in the first does not cost the second its
  // event.
  try {
    platform::IAttribution& af = platform::Attribution::current();
    if (!af.isStopped()) af.sendEvent(eventName, {{key, value}});
  } catch (...) {
    logFailure(eventName, "attribution");
  }
  try {
    if (AnalyticsRemote::initialized) platform::Analytics::current().logEvent(eventName, key, value);
  } catch (...) {
    logFailure(eventName, "analytics");
  }
}
