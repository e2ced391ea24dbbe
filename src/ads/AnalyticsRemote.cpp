/*
 * Asks the analytics service for its dependency check and turns the answer into one static flag:
 * Available sets it, any other status logs an error and leaves it unchanged.
 */
#include "ads/AnalyticsRemote.h"

#include "engine/core/Log.h"
#include "platform/Services.h"

bool AnalyticsRemote::initialized = false;

void AnalyticsRemote::Awake() {
  platform::Analytics::current().checkAndFixDependenciesAsync([](platform::DependencyStatus status) {
    if (status == platform::DependencyStatus::Available) {
      initialized = true;
      return;
    }
    engine::Log::error(std::string("Could not resolve all analytics dependencies: ") + platform::dependencyStatusName(status));
  });
}
