#include "platform/LocalAnalytics.h"

namespace platform {

void LocalAnalytics::logEvent(const std::string& name, const std::string& key, const std::string& value) {
  recorder_.append({{"event", name}, {"params", {{key, value}}}});
}

}  // namespace platform
