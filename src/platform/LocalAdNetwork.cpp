/*
 * Plays the part of an ad service inside the process, with policy_ choosing how requests turn out.
 * A show request that passes its availability check goes through present(), which puts up the
 * overlay, pauses the game and fires the opening events; finishShown() undoes this and fires the
 * closing ones. showing_ holds the ad on screen, and showId_ numbers the shows so that a late
 * callback cannot end a newer one. Delayed answers go through later().
 */
#include "platform/LocalAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/Texts.h"
#include "platform/AdVideoOverlay.h"
#include "platform/RunLater.h"

namespace platform {

std::optional<AdPolicy> parseAdPolicy(std::string_view text) {
  for (AdPolicy p : {AdPolicy::complete, AdPolicy::fail, AdPolicy::unavailable, AdPolicy::backup})
    if (text == adPolicyName(p)) return p;
  return std::nullopt;
}

const char* adPolicyName(AdPolicy policy) {
  switch (policy) {
    case AdPolicy::complete: return "complete";
    case AdPolicy::fail: return "fail";
    case AdPolicy::unavailable: return "unavailable";
    case AdPolicy::backup: return "backup";
  }
  return "unknown";
}

namespace {
template <class... A, class F>
void fire(const F& handler, A&&... args) {
  // Calling an empty std::function throws, so an event without a handler is skipped here.
  if (handler) handler(std::forward<A>(args)...);
}
}  // namespace

LocalAdNetwork::LocalAdNetwork(AdPolicy policy, bool autoClose) : policy_(policy), autoClose_(autoClose) {}

// Clearing the flag stops callbacks that are still waiting. The overlay is closed only if this
// network has an ad up, as it is shared by the whole process.
LocalAdNetwork::~LocalAdNetwork() {
  *alive_ = false;
  if (showing_ != Showing::none && engine::Engine::current()) AdVideoOverlay::close();
}

bool LocalAdNetwork::rewardedOffered() const {
  // The fail policy counts as offering a video, since that video breaks only after it was shown.
  // Under backup this is false, while an interstitial can still be ready.
  return initialized_ && showing_ == Showing::none && (policy_ == AdPolicy::complete || policy_ == AdPolicy::fail);
}

bool LocalAdNetwork::isRewardedVideoAvailable() { return rewardedOffered(); }

bool LocalAdNetwork::isInterstitialReady() {
  return initialized_ && interLoaded_ && showing_ == Showing::none && policy_ != AdPolicy::unavailable;
}

// Callers read rewardedOffered() first, change the state, then pass the old value here. Going from
// complete to fail fires nothing (true both times); complete to backup fires false.
void LocalAdNetwork::availabilityMayHaveChanged(bool before) {
  if (initialized_ && rewardedOffered() != before) fire(events_.rewardedAvailabilityChanged, rewardedOffered());
}

void LocalAdNetwork::setPolicy(AdPolicy policy) {
  const bool before = rewardedOffered();
  policy_ = policy;
  availabilityMayHaveChanged(before);
}

// Later on the frame loop's unscaled time; at once when there is no frame loop. Nothing runs once
// this network is gone.
void LocalAdNetwork::later(double seconds, std::function<void()> fn) {
  // The callback tests its own copy of alive_ before fn, which is what lets callers capture a bare
  // this.
  runLater(seconds, [alive = alive_, fn = std::move(fn)] {
    if (*alive) fn();
  });
}

void LocalAdNetwork::setMetaData(const std::string& key, const std::string& value) {
  recorder_.append({{"op", "metadata"}, {"key", key}, {"value", value}});
}

void LocalAdNetwork::setConsent(bool consent) {
  consent_ = consent;
  recorder_.append({{"op", "consent"}, {"consent", consent}});
}

// No advertising identifier leaves the device: the stand-in reports the one of a device that
// limits ad tracking.
std::string LocalAdNetwork::advertiserId() { return "00000000-0000-0000-0000-000000000000"; }

void LocalAdNetwork::validateIntegration() {
  engine::Log::info(std::string("Ad mediation integration: local network, plugin ") + kPluginVersion + ", adapters present");
}

void LocalAdNetwork::init(const std::string& appKey) {
  if (initialized_) return;
  // The key itself is not recorded: only whether one was given.
  if (appKey.size() != 9) engine::Log::warning("Ad mediation: the application key should be 9 characters, got " + std::to_string(appKey.size()));
  recorder_.append({{"op", "init"}, {"app_key_set", !appKey.empty()}});
  initialized_ = true;
  // Without a frame loop this runs inside init(), so handlers have to be set before it.
  // Availability is reported even when false, which gives the listener a starting value.
  later(0, [this] {
    fire(events_.initCompleted);
    fire(events_.rewardedAvailabilityChanged, rewardedOffered());
  });
}

void LocalAdNetwork::showRewardedVideo() {
  requests_++;
  if (!rewardedOffered()) {
    recorder_.append({{"op", "show_rewarded"}, {"outcome", "not_available"}});
    fire(events_.rewardedShowFailed, AdError{509, "No ads to show"});
    return;
  }
  const AdPolicy outcome = policy_;
  recorder_.append({{"op", "show_rewarded"}, {"outcome", adPolicyName(outcome)}});
  // rewardedOffered() lets only complete and fail through, so anything but complete is a failing
  // show here.
  present(outcome == AdPolicy::complete ? Showing::rewarded : Showing::failing);
}

void LocalAdNetwork::showInterstitial() {
  requests_++;
  if (!isInterstitialReady()) {
    recorder_.append({{"op", "show_interstitial"}, {"outcome", "not_ready"}});
    fire(events_.interstitialShowFailed, AdError{509, "No interstitial ready"});
    return;
  }
  recorder_.append({{"op", "show_interstitial"}, {"outcome", "shown"}});
  // One load serves one show: the next needs loadInterstitial() again. A refused request returns
  // above and leaves a loaded ad in place.
  interLoaded_ = false;
  present(Showing::interstitial);
}

void LocalAdNetwork::present(Showing what) {
  const bool before = rewardedOffered();
  // Set before any event fires, so a handler that asks for another ad from within one is refused.
  showing_ = what;
  const int64_t id = ++showId_;
  availabilityMayHaveChanged(before);
  const bool failing = what == Showing::failing;
  if (engine::Engine::current()) {
    const std::string title = engine::tr(what == Showing::interstitial ? "ad.interstitial" : failing ? "ad.failing" : "ad.rewarded");
    // A failing video gets no countdown and no close button; the timer at the end of present()
    // takes it down.
    const double seconds = failing ? -1 : autoClose_ ? kShowSeconds : kVideoSeconds;
    AdVideoOverlay::open(title, seconds, !autoClose_ && !failing, [this, alive = alive_, id] {
      // The overlay's button does not go through later(), so it tests alive itself. finishShown()
      // raises showId_: if show 3 has ended, the counter is at 4 or more and a callback holding 3
      // does nothing.
      if (*alive && id == showId_) finishShown();
    });
    // A full-screen ad covers the game and pauses it, as a device does: the game hears the pause
    // and no game time passes until the ad is closed.
    engine::Engine& e = engine::Engine::instance();
    // A game that was already paused is left alone, and pausedGame_ stays false so that
    // finishShown() does not resume it.
    if (!e.paused()) {
      pausedGame_ = true;
      e.setPause(true);
    }
  }
  switch (what) {
    case Showing::rewarded:
      fire(events_.rewardedOpened);
      fire(events_.rewardedStarted);
      impression("rewarded_video", rewardedRevenue);
      break;
    case Showing::interstitial:
      fire(events_.interstitialOpened);
      fire(events_.interstitialShowSucceeded);
      impression("interstitial", interstitialRevenue);
      break;
    default: break;
  }
  // Other shows wait for the close button or closeShownAd(). Without a frame loop the timer runs
  // at once, so the show ends, closing events included, before present() returns.
  if (autoClose_ || failing) {
    later(failing && !autoClose_ ? kFailSeconds : kShowSeconds, [this, id] {
      if (id == showId_) finishShown();
    });
  }
}

void LocalAdNetwork::closeShownAd() {
  // A failing show cannot be closed by hand; it ends by its timer.
  if (showing_ == Showing::rewarded || showing_ == Showing::interstitial) finishShown();
}

void LocalAdNetwork::finishShown() {
  const Showing was = showing_;
  if (was == Showing::none) return;
  const bool before = rewardedOffered();
  // Cleared before the events below, so a handler may start the next ad from within them.
  showing_ = Showing::none;
  showId_++;
  // The game resumes while the ad is still on screen, so that the return to the foreground does
  // not bring up an app-open ad over it; the reward follows.
  if (pausedGame_) {
    pausedGame_ = false;
    if (engine::Engine* e = engine::Engine::current(); e && e->paused()) e->setPause(false);
  }
  // Comes before the events too: closing later would remove the overlay of an ad that a handler
  // had just opened.
  if (engine::Engine::current()) AdVideoOverlay::close();
  recorder_.append({{"op", was == Showing::interstitial ? "close_interstitial" : "close_rewarded"},
                    {"outcome", was == Showing::failing ? "show_failed" : was == Showing::rewarded ? "rewarded" : "closed"}});
  switch (was) {
    case Showing::rewarded:
      fire(events_.rewardedEnded);
      // The reward arrives before the closed event, so a listener already knows at closing whether
      // it was earned.
      fire(events_.rewardedRewarded, AdPlacement{"DefaultRewardedVideo", "Reward", 1});
      fire(events_.rewardedClosed);
      break;
    case Showing::failing: fire(events_.rewardedShowFailed, AdError{520, "Video failed to play"}); break;
    case Showing::interstitial: fire(events_.interstitialClosed); break;
    case Showing::none: break;
  }
  availabilityMayHaveChanged(before);
}

void LocalAdNetwork::loadInterstitial() {
  if (interLoading_) return;  // one load at a time; its answer serves every request
  interLoading_ = true;
  const bool offered = initialized_ && policy_ != AdPolicy::unavailable;
  // The state is read twice: now for the delay, and again when the answer is due for the result. A
  // load requested before init() waits kLoadFailSeconds, yet reports ready if init() has run by
  // then and the policy allows it.
  later(offered ? kLoadSeconds : kLoadFailSeconds, [this] {
    interLoading_ = false;
    if (initialized_ && policy_ != AdPolicy::unavailable) {
      interLoaded_ = true;
      fire(events_.interstitialReady);
    } else {
      fire(events_.interstitialLoadFailed, AdError{509, initialized_ ? "No ads to load" : "Not initialised"});
    }
  });
}

void LocalAdNetwork::impression(const std::string& unit, std::optional<double> revenue) {
  ImpressionData d{revenue, "local", unit, unit == "interstitial" ? "Interstitial_Default" : "Rewarded_Default"};
  nlohmann::ordered_json rec{{"op", "impression"}, {"ad_unit", d.adUnit}, {"ad_network", d.adNetwork}, {"instance", d.instanceName}};
  // Unknown revenue is written as null, which keeps it distinct from 0.
  rec["revenue"] = revenue ? nlohmann::ordered_json(*revenue) : nlohmann::ordered_json(nullptr);
  recorder_.append(rec);
  // Both handlers get a pointer to a local, valid only during the call; a listener that needs the
  // data later must copy it.
  fire(events_.impressionDataReady, &d);
  fire(events_.impressionSucceeded, &d);
}

void LocalAdNetwork::onApplicationPause(bool paused) { recorder_.append({{"op", "pause"}, {"paused", paused}}); }

}  // namespace platform
