#pragma once
// The analytics SDK: named events with parameters. Main thread only.
#include <string>

namespace platform {

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  // Events are logged only once the SDK has finished its start-up check.
  virtual bool initialized() const = 0;
  virtual void logEvent(const std::string& name, const std::string& key, const std::string& value) = 0;
};

}  // namespace platform
