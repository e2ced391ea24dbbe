#pragma once
// The ad-mediation SDK as the mediation adapter sees it: one agent with settings, start-up, rewarded
// videos, full-screen ads and their events. Main thread only: calls are made and events delivered
// on the main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the stand-in answers to rewarded requests (the --ads setting, the automation's `ads`).
//   complete     a video is shown and rewarded
//   fail         a video is shown but fails to play: no reward
//   unavailable  no video and no backup: no reward
//   backup       no video, a full-screen ad stands in; closing it grants the reward
enum class AdPolicy { complete, fail, unavailable, backup };

std::optional<AdPolicy> parseAdPolicy(std::string_view text);
const char* adPolicyName(AdPolicy policy);

struct AdError {
  int code = 0;
  std::string description;
};

// The reward of a rewarded placement.
struct AdPlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

// What the SDK knows of one shown ad; revenue is absent when the network does not report it.
struct ImpressionData {
  std::optional<double> revenue;
  std::string adNetwork;
  std::string adUnit;
  std::string instanceName;
};

// The SDK's events. Any handler may be empty.
struct AdNetworkEvents {
  std::function<void()> initCompleted;
  std::function<void(bool)> rewardedAvailabilityChanged;
  std::function<void(const AdPlacement&)> rewardedRewarded;
  std::function<void(const AdError&)> rewardedShowFailed;
  std::function<void()> rewardedOpened, rewardedClosed, rewardedStarted, rewardedEnded, rewardedClicked;
  std::function<void()> interstitialReady;
  std::function<void(const AdError&)> interstitialLoadFailed;
  std::function<void()> interstitialShowSucceeded;
  std::function<void(const AdError&)> interstitialShowFailed;
  std::function<void()> interstitialClosed, interstitialClicked, interstitialOpened;
  std::function<void(const ImpressionData*)> impressionDataReady;
  std::function<void(const ImpressionData*)> impressionSucceeded;  // null: the SDK gave no data
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;

  virtual void setMetaData(const std::string& key, const std::string& value) = 0;
  virtual void setConsent(bool consent) = 0;
  virtual void shouldTrackNetworkState(bool on) = 0;
  virtual void setClientSideCallbacks(bool on) = 0;
  virtual std::string advertiserId() = 0;
  virtual void validateIntegration() = 0;
  // One listener; setting another replaces it, empty events unsubscribe.
  virtual void setEvents(AdNetworkEvents events) = 0;
  virtual void init(const std::string& appKey) = 0;

  virtual bool isRewardedVideoAvailable() = 0;
  virtual void showRewardedVideo() = 0;
  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial() = 0;

  // The application's pause notice.
  virtual void onApplicationPause(bool paused) = 0;
  virtual std::string pluginVersion() const = 0;
};

}  // namespace platform
