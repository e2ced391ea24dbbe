#include "platform/LocalAttribution.h"

namespace platform {

void LocalAttribution::sendEvent(const std::string& name, const std::map<std::string, std::string>& params) {
  nlohmann::ordered_json p = nlohmann::ordered_json::object();
  for (const auto& [k, v] : params) p[k] = v;
  recorder_.append({{"event", name}, {"params", p}});
}

}  // namespace platform
