#pragma once
// What the call cache keeps (DwhLogCache): the held calls. One instance, owned by the runtime
// (OrvexRuntime).
#include <atomic>
#include <functional>
#include <mutex>

#include "analytics/core/LimitQueue.h"
#include "analytics/messages/DwhLogCache.h"

namespace orvex {

struct LogCacheState {
  LimitQueue<std::function<void()>> requests{DwhLogCache::QueueLimit};
  std::mutex startMutex;
  std::atomic<bool> started{false};
};

}  // namespace orvex
