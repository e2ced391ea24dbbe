#pragma once
// The ad-mediation SDK without a network. Availability follows the outcome policy (the --ads
// setting, the automation's `ads`), which can be changed at any time: complete and fail offer a
// rewarded video, backup only a full-screen ad, unavailable nothing. Nothing is offered before init.
//
// A shown ad is a visible overlay (AdVideoOverlay) with a countdown. With autoClose (headless runs)
// it ends by policy kShowSeconds of unscaled time later; otherwise (the window) the player closes it
// with its close button once the countdown of kVideoSeconds is over, and a failing video ends by
// itself after kFailSeconds. While an ad is on screen the game is paused (Engine::setPause), as on
// a device, so no game time passes under it. Every show, impression, consent, pause and start is recorded in
// ads.jsonl, e.g. {"op":"show_rewarded","outcome":"complete"}. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/IAdNetwork.h"
#include "platform/JsonLinesRecorder.h"

namespace platform {

class LocalAdNetwork : public IAdNetwork {
 public:
  static constexpr double kShowSeconds = 0.5;
  static constexpr double kVideoSeconds = 5.0;
  static constexpr double kFailSeconds = 1.5;
  static constexpr double kLoadSeconds = 0.1;        // a full-screen ad loads
  static constexpr double kLoadFailSeconds = 1.0;    // a load with nothing to offer fails
  static constexpr const char* kPluginVersion = "7.2.1-local";

  explicit LocalAdNetwork(AdPolicy policy = AdPolicy::complete, bool autoClose = true);
  ~LocalAdNetwork() override;

  void setPolicy(AdPolicy policy);
  AdPolicy policy() const { return policy_; }
  bool autoClose() const { return autoClose_; }

  // Revenue reported with each impression (USD); absent: the impression carries none.
  std::optional<double> rewardedRevenue = 0.015;
  std::optional<double> interstitialRevenue = 0.008;

  void setMetaData(const std::string& key, const std::string& value) override;
  void setConsent(bool consent) override;
  void shouldTrackNetworkState(bool on) override { trackNetwork_ = on; }
  void setClientSideCallbacks(bool on) override { clientCallbacks_ = on; }
  std::string advertiserId() override;
  void validateIntegration() override;
  void setEvents(AdNetworkEvents events) override { events_ = std::move(events); }
  void init(const std::string& appKey) override;

  bool isRewardedVideoAvailable() override;
  void showRewardedVideo() override;
  void loadInterstitial() override;
  bool isInterstitialReady() override;
  void showInterstitial() override;
  void onApplicationPause(bool paused) override;
  std::string pluginVersion() const override { return kPluginVersion; }

  bool initialized() const { return initialized_; }
  std::optional<bool> consent() const { return consent_; }
  bool showing() const { return showing_ != Showing::none; }
  int64_t requestCount() const { return requests_; }  // rewarded and full-screen shows asked for
  const JsonLinesRecorder& recorder() const { return recorder_; }

  // Ends the ad on screen now, as its close button does (nothing when none is shown or it fails).
  void closeShownAd();

 private:
  enum class Showing { none, rewarded, failing, interstitial };
  bool rewardedOffered() const;
  void availabilityMayHaveChanged(bool before);
  void later(double seconds, std::function<void()> fn);
  void present(Showing what);
  void finishShown();
  void impression(const std::string& unit, std::optional<double> revenue);

  AdPolicy policy_;
  bool autoClose_;
  bool initialized_ = false;
  bool trackNetwork_ = false;
  bool clientCallbacks_ = false;
  std::optional<bool> consent_;
  bool interLoaded_ = false;
  bool interLoading_ = false;
  Showing showing_ = Showing::none;
  int64_t showId_ = 0;  // the ad a pending end belongs to
  bool pausedGame_ = false;  // the ad on screen paused the game (and its end resumes it)
  int64_t requests_ = 0;
  AdNetworkEvents events_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // delayed calls end with this object
  JsonLinesRecorder recorder_{"ads.jsonl"};
};

}  // namespace platform
