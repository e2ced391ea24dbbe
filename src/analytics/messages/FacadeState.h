#pragma once
// What the log facade keeps (DWHLog): its two queues, its start, the sends in flight and the
// flush delay. One instance, owned by the runtime (OrvexRuntime).
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "analytics/core/LimitQueue.h"
#include "analytics/messages/DWHLog.h"
#include "analytics/messages/DataWrapper.h"

namespace orvex {

struct FacadeState {
  LimitQueue<DataWrapper> waiting{DWHLog::QueueLimit};
  LimitQueue<DataWrapper> noWaiting{DWHLog::QueueLimit};

  std::mutex startMutex;
  std::atomic<bool> started{false};
  // Stored wrappers not read yet (the facade started before a main thread was known, or a load
  // handed to the main thread could not be queued). The next flush or save reads them first.
  std::atomic<bool> loadPending{false};
  // The monitor of WaitingQueue: taken by SaveRequest only.
  std::mutex waitingMonitor;

  std::mutex inFlightMutex;
  std::condition_variable inFlightCv;
  int inFlight = 0;        // wrappers taken from a queue by a flush and not yet settled
  bool holdSends = false;  // a save is storing the queues: no flush takes another wrapper
  // Set while a save runs: the posts in flight give up, and their wrappers go back to their queue.
  std::atomic<bool> abandonSends{false};

  std::atomic<long long> scheduleDelayMs{DWHLog::ScheduleDelay.count()};
};

}  // namespace orvex
