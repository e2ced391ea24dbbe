#pragma once
// The mediation adapter over the installed ad-network SDK (network label "ironSource"): sets the SDK
// up once consent is known, serves rewarded requests with a video or, failing that, the full-screen
// backup, keeps a backup loaded (a failed load is asked again after a pause that grows to a cap),
// reports the revenue of every impression to analytics and attribution, and passes the
// application's pause to the SDK.
//
// Before Setup no SDK call has been made, so a rewarded request finds nothing and fails at once.
// Main thread only; the SDK delivers its events there.
#include <cstdint>
#include <string>

#include "ads/JoxMediation_Adapter.h"

namespace platform {
struct AdError;
struct AdPlacement;
struct ImpressionData;
}  // namespace platform

class JoxMediation_IS_Adapter : public JoxMediation_Adapter {
 public:
  static constexpr const char* kNetworkLabel = "ironSource";
  // The application key of the build (the --mediation-key setting); each new adapter takes it.
  static std::string buildAppKey;

  std::string appKey = buildAppKey;

  void Setup(bool isInterBackupForReward) override;
  void ShowInterstitial() override;
  void ShowRewardedAd(std::function<void()> onVideoComplete, std::function<void()> onVideoFail) override;
  // Asks for the next backup ad.
  void LoadInterstitialButtonClicked();

  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  bool isSetUp() const { return setUp_; }

  // Pause before the backup load is asked again after `failures` failed loads in a row: 2 s,
  // doubling, at most 64 s.
  static constexpr double kFirstRetrySeconds = 2.0;
  static constexpr double kMaxRetrySeconds = 64.0;
  static double RetryDelay(int failures);

  // The SDK's events (public so that tests can raise them as the SDK would).
  void RewardedVideoAvailabilityChangedEvent(bool available);
  void RewardedVideoAdRewardedEvent(const platform::AdPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const platform::AdError& error);
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const platform::AdError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const platform::AdError& error);
  void InterstitialAdClosedEvent();
  void ImpressionSuccessEvent(const platform::ImpressionData* data);

 private:
  void complete();
  void fail();
  bool setUp_ = false;
  int loadFailures_ = 0;         // failed backup loads since the last one that succeeded
  int64_t retryGeneration_ = 0;  // only the latest scheduled retry runs
};
