#pragma once
// The ad network behind the rewarded-ad facade. Main thread only: requests are made and outcomes
// delivered on the main thread.
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

// What the stand-in answers to rewarded requests (the --ads setting, the automation's `ads`).
//   complete     a video is shown and rewarded
//   fail         a video is shown but fails or is closed early: no reward
//   unavailable  no video and no backup: no reward
//   backup       no video, a full-screen ad stands in; closing it grants the reward
enum class AdPolicy { complete, fail, unavailable, backup };

std::optional<AdPolicy> parseAdPolicy(std::string_view text);
const char* adPolicyName(AdPolicy policy);

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;
  // A rewarded video (or its backup) can be shown now.
  virtual bool isRewardedAvailable() const = 0;
  // Exactly one of the two callbacks runs, later on the main thread (either may be empty).
  virtual void showRewarded(std::function<void()> onComplete, std::function<void()> onFail) = 0;
};

}  // namespace platform
