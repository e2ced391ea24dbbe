#pragma once
// The attribution SDK: named events with string parameters. Main thread only.
#include <map>
#include <string>

namespace platform {

class IAttribution {
 public:
  virtual ~IAttribution() = default;
  // A stopped SDK takes no events.
  virtual bool isStopped() const = 0;
  virtual void sendEvent(const std::string& name, const std::map<std::string, std::string>& params) = 0;
};

}  // namespace platform
