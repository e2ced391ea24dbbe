/*
 * Keeps at most one app-open ad in stock: loading fills it after a delay, showing spends it and
 * starts the next load. Pause events go the other way, from a scene component through the
 * installed service to the subscribed listener.
 */
#include "platform/LocalAppOpenAds.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/text/Texts.h"
#include "platform/AdVideoOverlay.h"
#include "platform/LocalAdNetwork.h"
#include "platform/RunLater.h"
#include "platform/Services.h"

namespace platform {

const char* appStateName(AppState state) { return state == AppState::Foreground ? "Foreground" : "Background"; }

namespace {

// Forwards the application's pause events to the installed app-open service.
class AppStateNotifier : public engine::Component {
 public:
  void OnApplicationPause(bool paused) override {
    // The service is looked up at each event, so the component holds no pointer to a replaced one.
    // Another implementation gets nothing from here.
    if (auto* local = dynamic_cast<LocalAppOpenAds*>(&AppOpenAds::current()))
      local->applicationStateChanged(paused ? AppState::Background : AppState::Foreground);
  }
};

}  // namespace

LocalAppOpenAds::~LocalAppOpenAds() { *alive_ = false; }

void LocalAppOpenAds::loadAd() {
  if (loaded_ || loading_) return;
  // Set before runLater, which without a frame loop runs the callback at once; set afterwards, the
  // flag would stay true and block later loads.
  loading_ = true;
  // The callback may outlive this object, so it holds its own share of the flag the destructor
  // clears, and checks that before touching a member.
  auto done = [this, alive = alive_] {
    if (!*alive) return;
    loading_ = false;
    loaded_ = true;
  };
  runLater(kLoadSeconds, done);
}

void LocalAppOpenAds::showAdIfAvailable() {
  // Never over another ad.
  if (!loaded_ || AdVideoOverlay::current()) return;
  // Cleared before loadAd below, which returns early while an ad is still held.
  loaded_ = false;
  shown_++;
  recorder_.append({{"op", "show_app_open"}});
  if (engine::Engine::current()) {
    AdVideoOverlay::open(engine::tr("ad.app_open"), -1, false, nullptr);
    engine::tween::delayedCall(LocalAdNetwork::kShowSeconds, [] { AdVideoOverlay::close(); }, true);
  }
  loadAd();
}

void LocalAppOpenAds::onAppStateChanged(std::function<void(AppState)> listener) {
  listener_ = std::move(listener);
  // A later subscription replaces the listener but reuses the notifier, so one pause is not
  // reported twice.
  if (listener_ && engine::Engine::current() && !engine::GameObject::find("AppStateNotifier")) {
    engine::GameObject* o = engine::GameObject::create("AppStateNotifier");
    o->dontDestroyOnLoad();
    o->addComponent<AppStateNotifier>();
  }
}

void LocalAppOpenAds::applicationStateChanged(AppState state) {
  if (listener_) listener_(state);
}

}  // namespace platform
