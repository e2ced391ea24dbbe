#pragma once
// The analytics SDK: named events with typed parameters and its asynchronous dependency check at
// start. Main thread only; the check's answer is delivered on the main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// The answer of the dependency check-and-fix.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* dependencyStatusName(DependencyStatus status);
// "Available", "UnavailableMissing", … as named above; nullopt for anything else.
std::optional<DependencyStatus> parseDependencyStatus(std::string_view text);

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, double, int64_t> value;
};

class IAnalytics {
 public:
  virtual ~IAnalytics() = default;
  virtual void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
  virtual void logEvent(const std::string& name, const std::string& key, const std::string& value) = 0;
  virtual void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) = 0;
};

}  // namespace platform
