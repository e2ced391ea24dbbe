#pragma once
// The narrow bridge the game calls into the analytics SDK. Until the SDK's log facade is wired in,
// the bridge records each call (the last 1,000) so the game's side can be checked.
// Main thread.
#include <cstdint>
#include <deque>
#include <string>

#include "analytics/messages/OrvexTypes.h"

namespace orvex {

struct ResourceLogCall {
  int maxPassedLevel;
  FlowType flowType;
  std::string itemType, itemId, currency;
  int64_t amount;
};

class OrvexXJox {
 public:
  static OrvexXJox& Instance();
  void LogResource(int maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                   const std::string& currency, int64_t amount);
  const std::deque<ResourceLogCall>& resourceCalls() const { return resourceCalls_; }
  void clearRecorded() { resourceCalls_.clear(); }

 private:
  std::deque<ResourceLogCall> resourceCalls_;
};

}  // namespace orvex
