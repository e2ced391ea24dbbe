/*
 * Connects the mediation SDK to the game: it subscribes to the SDK's events, starts it and turns
 * what it reports into the outcome of the one pending rewarded request. Setup must run first;
 * until setUp_ is true the other methods leave the SDK alone. ShowRewardedAd stores the callback
 * pair and shows a video or, where allowed, the full-screen ad; a reward or a closed full-screen
 * ad then leads to complete(), a failed show to fail(). Meanwhile the full-screen ad is asked for
 * again after each use, and after a failed load with growing pauses.
 */
#include "ads/JoxMediation_IS_Adapter.h"

#include <algorithm>
#include <charconv>
#include <exception>

#include "ads/AnalyticsRemote.h"
#include "engine/core/Log.h"
#include "platform/RunLater.h"
#include "platform/Services.h"

using engine::Log;
using platform::AdNetwork;

std::string JoxMediation_IS_Adapter::buildAppKey;

namespace {
std::string errorText(const platform::AdError& e) { return "code " + std::to_string(e.code) + ", " + e.description; }

// Decimal text of a revenue figure, the shortest that reads back exactly ("0.015", "0").
std::string decimal(double v) {
  char buf[64];
  // Without a precision, to_chars picks the shortest form and ignores the locale. Very small
  // figures may therefore come out in exponent form: 0.00001 gives "1e-05".
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

void JoxMediation_IS_Adapter::Setup(bool backup) {
  platform::IAdNetwork& sdk = AdNetwork::current();
  sdk.setMetaData("is_child_directed", "false");
  sdk.shouldTrackNetworkState(true);
  isInterBackupForReward = backup;
  sdk.setClientSideCallbacks(true);
  Log::info("Advertiser id: " + sdk.advertiserId());
  Log::info("Ad mediation: integration check");
  sdk.validateIntegration();

  engine::Ref<JoxMediation_IS_Adapter> self(this);
  // Turns a member function into an event handler that does nothing once the adapter is gone. The
  // generic argument list lets one helper serve events with and without a parameter.
  auto on = [self](auto method) {
    return [self, method](auto&&... args) {
      if (JoxMediation_IS_Adapter* a = self.get()) (a->*method)(args...);
    };
  };
  auto note = [self](const char* name) {
    return [self, name] {
      if (self) Log::info(name);
    };
  };
  platform::AdNetworkEvents ev;
  ev.initCompleted = [self] {
    if (!self) return;
    Log::info("SdkInitializationCompletedEvent");
    self->LoadInterstitialButtonClicked();
  };
  ev.rewardedAvailabilityChanged = on(&JoxMediation_IS_Adapter::RewardedVideoAvailabilityChangedEvent);
  ev.rewardedRewarded = on(&JoxMediation_IS_Adapter::RewardedVideoAdRewardedEvent);
  ev.rewardedShowFailed = on(&JoxMediation_IS_Adapter::RewardedVideoAdShowFailedEvent);
  ev.rewardedOpened = note("RewardedVideoAdOpenedEvent");
  ev.rewardedClosed = note("RewardedVideoAdClosedEvent");
  ev.rewardedStarted = note("RewardedVideoAdStartedEvent");
  ev.rewardedEnded = note("RewardedVideoAdEndedEvent");
  ev.rewardedClicked = note("RewardedVideoAdClickedEvent");
  ev.interstitialReady = on(&JoxMediation_IS_Adapter::InterstitialAdReadyEvent);
  ev.interstitialLoadFailed = on(&JoxMediation_IS_Adapter::InterstitialAdLoadFailedEvent);
  ev.interstitialShowSucceeded = on(&JoxMediation_IS_Adapter::InterstitialAdShowSucceededEvent);
  ev.interstitialShowFailed = on(&JoxMediation_IS_Adapter::InterstitialAdShowFailedEvent);
  ev.interstitialClosed = on(&JoxMediation_IS_Adapter::InterstitialAdClosedEvent);
  ev.interstitialClicked = note("InterstitialAdClickedEvent");
  ev.interstitialOpened = note("InterstitialAdOpenedEvent");
  ev.impressionDataReady = [self](const platform::ImpressionData*) {
    if (self) Log::info("ImpressionDataReadyEvent");
  };
  ev.impressionSucceeded = on(&JoxMediation_IS_Adapter::ImpressionSuccessEvent);
  // Handlers are registered before init, so an event raised during init already finds them.
  sdk.setEvents(std::move(ev));

  sdk.init(appKey);
  // The flag must be up before the load below, which does nothing without it. An initCompleted
  // that arrives inside init is ignored for the same reason, and that load makes up for it; one
  // that arrives later asks again.
  setUp_ = true;
  LoadInterstitialButtonClicked();
}

void JoxMediation_IS_Adapter::OnDestroy() {
  // An adapter that was never set up has registered nothing and must not remove handlers that
  // another one may have set.
  if (setUp_) AdNetwork::current().setEvents({});
}

void JoxMediation_IS_Adapter::ShowRewardedAd(std::function<void()> complete, std::function<void()> failed) {
  platform::IAdNetwork& sdk = AdNetwork::current();
  // Before set-up the SDK is not asked at all: nothing is available.
  const bool video = setUp_ && sdk.isRewardedVideoAvailable();
  // The full-screen ad is considered only when no video is available, so a video is preferred when
  // both are ready.
  const bool backup = !video && setUp_ && isInterBackupForReward && sdk.isInterstitialReady();
  if (!video && !backup) {
    // Nothing to show: this request fails now and is not stored, so no later event can reach it,
    // and a request still waiting for its ad keeps its own pair.
    if (failed) failed();
    return;
  }
  // A request that is replaced before its ad answered is told that it failed: every request
  // hears exactly one outcome.
  auto replaced = std::move(onVideoFail);
  onVideoComplete = std::move(complete);
  onVideoFail = std::move(failed);
  if (replaced) replaced();
  if (video) sdk.showRewardedVideo();
  else ShowInterstitial();
}

void JoxMediation_IS_Adapter::ShowInterstitial() {
  platform::IAdNetwork& sdk = AdNetwork::current();
  // This can also run without a rewarded request. The closing event then calls complete() with no
  // pair stored, which does nothing.
  if (setUp_ && sdk.isInterstitialReady()) sdk.showInterstitial();
  else Log::info("Full-screen ad not ready");
}

void JoxMediation_IS_Adapter::LoadInterstitialButtonClicked() {
  if (!setUp_) return;
  AdNetwork::current().loadInterstitial();
  // Leaving not_ready also disarms a retry that is still waiting, because its timer loads only in
  // that state.
  inter_status = ads_status::loading;
}

void JoxMediation_IS_Adapter::OnApplicationPause(bool paused) {
  if (setUp_) AdNetwork::current().onApplicationPause(paused);
}

// The pending pair is cleared before its callback runs, so a callback that asks for the next video
// keeps that request's pair.
void JoxMediation_IS_Adapter::complete() {
  auto done = std::move(onVideoComplete);
  // A moved-from std::function may still hold something, so both members are set to null
  // explicitly.
  onVideoComplete = nullptr;
  onVideoFail = nullptr;
  if (done) done();
}

// Mirrors complete(). Since both clear the whole pair, the first outcome wins and a later event
// for the same request finds nothing to call.
void JoxMediation_IS_Adapter::fail() {
  auto failed = std::move(onVideoFail);
  onVideoComplete = nullptr;
  onVideoFail = nullptr;
  if (failed) failed();
}

void JoxMediation_IS_Adapter::RewardedVideoAvailabilityChangedEvent(bool available) {
  Log::info(std::string("RewardedVideoAvailabilityChangedEvent, value = ") + (available ? "True" : "False"));
  // This status is only a record for readers: ShowRewardedAd asks the SDK itself whether a video
  // is available.
  reward_status = available ? ads_status::loaded : ads_status::loading;
}

void JoxMediation_IS_Adapter::RewardedVideoAdRewardedEvent(const platform::AdPlacement& placement) {
  Log::info("RewardedVideoAdRewardedEvent, amount = " + std::to_string(placement.rewardAmount) + " name = " +
            placement.rewardName);
  // The reward event settles the request; the closed event of a video is only logged.
  complete();
}

void JoxMediation_IS_Adapter::RewardedVideoAdShowFailedEvent(const platform::AdError& error) {
  Log::info("RewardedVideoAdShowFailedEvent, " + errorText(error));
  fail();
}

void JoxMediation_IS_Adapter::InterstitialAdReadyEvent() {
  Log::info("InterstitialAdReadyEvent");
  inter_status = ads_status::loaded;
  // A successful load ends the row of failures, so the next failure starts again from the shortest
  // pause.
  loadFailures_ = 0;
}

// One failure gives the first pause, two give twice that, three give four times, until the cap.
// The loop stops once the cap is reached, so a long row of failures costs no extra steps, and min
// trims the last doubling if it overshot.
double JoxMediation_IS_Adapter::RetryDelay(int failures) {
  double delay = kFirstRetrySeconds;
  for (int i = 1; i < failures && delay < kMaxRetrySeconds; ++i) delay *= 2;
  return std::min(delay, kMaxRetrySeconds);
}

// A failed load is asked again after a pause that doubles with each failure in a row, up to a cap,
// so a network with nothing to offer is not asked in a loop.
void JoxMediation_IS_Adapter::InterstitialAdLoadFailedEvent(const platform::AdError& error) {
  Log::info("InterstitialAdLoadFailedEvent, " + errorText(error));
  inter_status = ads_status::not_ready;
  const double delay = RetryDelay(++loadFailures_);
  // Each failure takes a new number, and its timer acts only while that number is the latest. If a
  // failure takes 1, a new load is then asked for and fails with 2, the first timer finds 2 and
  // does nothing, so just the second one loads.
  const int64_t generation = ++retryGeneration_;
  engine::Ref<JoxMediation_IS_Adapter> self(this);
  platform::runLater(delay, [self, generation] {
    JoxMediation_IS_Adapter* a = self.get();
    if (a && a->retryGeneration_ == generation && a->inter_status == ads_status::not_ready) a->LoadInterstitialButtonClicked();
  });
}

void JoxMediation_IS_Adapter::InterstitialAdShowSucceededEvent() {
  Log::info("InterstitialAdShowSucceededEvent");
  // The next ad is requested as soon as this one is on screen. A waiting rewarded request is not
  // answered yet; that happens when the ad closes.
  LoadInterstitialButtonClicked();
}

void JoxMediation_IS_Adapter::InterstitialAdShowFailedEvent(const platform::AdError& error) {
  Log::info("InterstitialAdShowFailedEvent, " + errorText(error));
  LoadInterstitialButtonClicked();
  // The callback runs last, after the new load is requested, because it may ask for another video
  // or destroy this adapter.
  fail();
}

void JoxMediation_IS_Adapter::InterstitialAdClosedEvent() {
  Log::info("InterstitialAdClosedEvent");
  LoadInterstitialButtonClicked();
  // For a request served by the full-screen ad, closing it counts as watching it, so the success
  // callback runs here.
  complete();
}

void JoxMediation_IS_Adapter::ImpressionSuccessEvent(const platform::ImpressionData* data) {
  Log::info(std::string("ImpressionSuccessEvent impressionData = ") + (data ? data->adUnit : "null"));
  if (!data) return;
  // An impression without a revenue figure is still reported, with 0.
  const double revenue = data->revenue.value_or(0.0);
  // A vendor's failure here costs the report, never the game.
  try {
    // Analytics is skipped until its dependency check has passed; the attribution report below
    // does not wait for that.
    if (AnalyticsRemote::initialized) {
      platform::Analytics::current().logEvent(
          "ad_impression", {{"ad_platform", std::string(kNetworkLabel)},
                            {"ad_source", data->adNetwork},
                            {"ad_unit_name", data->adUnit},
                            {"ad_format", data->instanceName},
                            {"value", revenue},
                            {"currency", std::string("USD")}});
    }
  } catch (const std::exception& e) {
    Log::error(std::string("ad_impression (analytics): ") + e.what());
  }
  // A separate try block, so a failure in analytics does not cost this report. The revenue goes in
  // as a number, while the extra parameters carry it as text, hence decimal().
  try {
    platform::Attribution::current().logAdRevenue(kNetworkLabel, platform::MediationNetworkType::ironsource, revenue, "USD",
                                                {{"ad_platform", kNetworkLabel},
                                                 {"ad_source", data->adNetwork},
                                                 {"ad_unit_name", data->adUnit},
                                                 {"ad_format", data->instanceName},
                                                 {"value", decimal(revenue)},
                                                 {"currency", "USD"}});
  } catch (const std::exception& e) {
    Log::error(std::string("ad revenue (attribution): ") + e.what());
  }
}
