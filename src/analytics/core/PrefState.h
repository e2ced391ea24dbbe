#pragma once
// What the threaded preference store keeps (OrvexPlayerPrefUtils): the cache, the requests for the
// main thread and the live component. One instance, owned by the runtime (OrvexRuntime).
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "analytics/core/ConcurrentQueue.h"
#include "analytics/core/DataRequest.h"

namespace orvex {

class OrvexPlayerPrefUtils;

struct PrefState {
  std::mutex cacheMutex;
  std::unordered_map<std::string, std::optional<std::string>> cache;
  ConcurrentQueue<std::shared_ptr<DataRequest>> requestQueue;
  std::atomic<OrvexPlayerPrefUtils*> instance{nullptr};
};

}  // namespace orvex
