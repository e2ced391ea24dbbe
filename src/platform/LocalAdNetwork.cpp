#include "platform/LocalAdNetwork.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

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

void LocalAdNetwork::showRewarded(std::function<void()> onComplete, std::function<void()> onFail) {
  const AdPolicy outcome = policy_;
  requests_++;
  recorder_.append({{"op", "show_rewarded"}, {"outcome", adPolicyName(outcome)}});
  const bool rewarded = outcome == AdPolicy::complete || outcome == AdPolicy::backup;
  std::function<void()> deliver = rewarded ? std::move(onComplete) : std::move(onFail);
  if (outcome == AdPolicy::unavailable || !engine::Engine::current()) {
    // Nothing to show (or no frame loop to wait on): the outcome is known now.
    if (deliver) deliver();
    return;
  }
  engine::tween::delayedCall(kShowSeconds, [deliver = std::move(deliver)] {
    if (deliver) deliver();
  }, true);
}

}  // namespace platform
