#include "analytics/messages/OrvexXJox.h"

namespace orvex {

OrvexXJox& OrvexXJox::Instance() {
  static OrvexXJox bridge;
  return bridge;
}

void OrvexXJox::LogResource(int maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                            const std::string& currency, int64_t amount) {
  resourceCalls_.push_back({maxPassedLevel, flowType, itemType, itemId, currency, amount});
  if (resourceCalls_.size() > 1000) resourceCalls_.pop_front();
}

}  // namespace orvex
