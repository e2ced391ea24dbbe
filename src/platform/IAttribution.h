#pragma once
// The attribution SDK: named events with string parameters, and its ad-revenue module. Main thread
// only.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Network types the ad-revenue module knows; the mediation adapter reports as `ironsource`.
enum class MediationNetworkType { ironsource, custom };
const char* mediationNetworkTypeName(MediationNetworkType type);

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  // A stopped SDK takes no events.
  virtual bool isStopped() const = 0;
  virtual void sendEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;

  // Starts the ad-revenue module for the listed ad types (none: every type).
  virtual void startAdRevenue(const std::vector<std::string>& adTypes) = 0;
  // One ad-revenue entry; the string map keeps its order.
  virtual void logAdRevenue(const std::string& networkLabel, MediationNetworkType networkType, double amount,
                            const std::string& currency,
                            const std::vector<std::pair<std::string, std::string>>& params) = 0;
};

}  // namespace platform
