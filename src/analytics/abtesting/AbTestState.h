#pragma once
// The A/B tests in force (AbTestingState). One instance, owned by the runtime
// (OrvexRuntime).
#include <mutex>
#include <string>
#include <vector>

#include "analytics/abtesting/ConfigObject.h"

namespace orvex {

struct AbTestState {
  std::mutex mutex;
  std::string runningAbTesting;
  std::vector<ConfigObject> testingConfigs;
  std::string abTestingValue;
  bool updatedFromNet = false;
};

}  // namespace orvex
