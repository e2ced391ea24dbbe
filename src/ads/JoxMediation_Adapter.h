#pragma once
// The ad layer's view of a mediation SDK, so that the facade does not depend on one network. The
// adapter keeps the ad states and at most one pending rewarded request: a request that shows an
// ad replaces the one before (which is told that it failed); a request with nothing to show fails
// at once and is not stored. Every request hears exactly one outcome. Main thread only.
#include <cstdint>
#include <functional>

#include "engine/scene/Component.h"

enum class ads_status : int32_t {
  loading = 0,
  loaded = 1,
  load_failed = 2,
  showing = 3,
  hide = 4,
  not_ready = 5,
};

class JoxMediation_Adapter : public engine::Component {
 public:
  ads_status inter_status = ads_status::loading;  // the full-screen backup ad
  ads_status reward_status = ads_status::loading;  // loaded while the SDK offers a rewarded video
  std::function<void()> onVideoComplete;
  std::function<void()> onVideoFail;
  bool isInterBackupForReward = false;  // a full-screen ad may stand in for a missing video

  // isInterBackupForReward: let the full-screen backup serve rewarded requests.
  virtual void Setup(bool isInterBackupForReward) = 0;
  virtual void ShowInterstitial() = 0;
  // The outcome arrives through one of the callbacks; with nothing to show, onVideoFail runs
  // before this returns.
  virtual void ShowRewardedAd(std::function<void()> onVideoComplete, std::function<void()> onVideoFail) = 0;
};
