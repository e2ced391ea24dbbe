#pragma once
// The ad network without a network: every rewarded request ends as its policy says and is recorded
// as {"op":"show_rewarded","outcome":"complete|fail|unavailable|backup"} in ads.jsonl.
// Shown ads (complete, fail, backup) resolve kShowSeconds of unscaled time later through a delayed
// call, as a video takes time; an unavailable one fails at once, as there is nothing to show.
#include <cstdint>

#include "platform/IAdNetwork.h"
#include "platform/JsonLinesRecorder.h"

namespace platform {

class LocalAdNetwork : public IAdNetwork {
 public:
  static constexpr double kShowSeconds = 0.5;

  explicit LocalAdNetwork(AdPolicy policy = AdPolicy::complete) : policy_(policy) {}

  void setPolicy(AdPolicy policy) { policy_ = policy; }
  AdPolicy policy() const { return policy_; }

  bool isRewardedAvailable() const override { return policy_ != AdPolicy::unavailable; }
  void showRewarded(std::function<void()> onComplete, std::function<void()> onFail) override;

  int64_t requestCount() const { return requests_; }
  const JsonLinesRecorder& recorder() const { return recorder_; }

 private:
  AdPolicy policy_;
  int64_t requests_ = 0;
  JsonLinesRecorder recorder_{"ads.jsonl"};
};

}  // namespace platform
