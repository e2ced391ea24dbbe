/*
 * Turns attribution calls into JSON records, one per call, passed straight to the recorder.
 * Nothing is delayed or sent back to the caller.
 */
#include "platform/LocalAttribution.h"

namespace platform {

const char* mediationNetworkTypeName(MediationNetworkType type) {
  switch (type) {
    case MediationNetworkType::ironsource: return "ironsource";
    case MediationNetworkType::custom: return "custom";
  }
  return "custom";
}

void LocalAttribution::sendEvent(const std::string& name, const std::map<std::string, std::string>& params) {
  // Starts as an explicit object so that an event without parameters records {} and not null.
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& [k, v] : params) p[k] = v;
  recorder_.append({{"event", name}, {"params", p}});
}

// An empty list, meaning every type, is recorded as [].
void LocalAttribution::startAdRevenue(const std::vector<std::string>& adTypes) {
  adRevenueStarted_ = true;
  recorder_.append({{"ad_revenue_start", adTypes}});
}

void LocalAttribution::logAdRevenue(const std::string& networkLabel, MediationNetworkType networkType, double amount,
                                    const std::string& currency,
                                    const std::vector<std::pair<std::string, std::string>>& params) {
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  // Pairs keep the caller's order, but a repeated key keeps its first place with the last value:
  // a=1, b=2, a=3 gives {"a":"3","b":"2"}.
  for (const auto& [k, v] : params) p[k] = v;
  recorder_.append({{"revenue",
                     {{"network", networkLabel},
                      {"network_type", mediationNetworkTypeName(networkType)},
                      {"amount", amount},
                      {"currency", currency},
                      {"params", p}}}});
}

}  // namespace platform
