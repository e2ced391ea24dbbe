#pragma once
// The configuration classes and their start-up (OrvexConfig). One instance, owned by the runtime
// (OrvexRuntime).
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "analytics/abtesting/OrvexConfig.h"

namespace orvex {

struct ConfigState {
  std::mutex startupMutex;  // held for the whole start-up
  std::atomic<bool> inited{false};
  bool discovered = false;  // under startupMutex

  mutable std::mutex valuesMutex;  // the Configs list and every field value
  std::vector<std::unique_ptr<OrvexConfig>> configs;
};

}  // namespace orvex
