#pragma once
// Sums the game's resource events by key (level, direction, item type, item id, currency) and
// reports one resource message per key and flush.
//
// Rules (numbers are contract):
//  - The totals live in ResourceCountMap::Shared(), which the log facade's ResourceLog adds to; this
//    counter keeps no map of its own. It comes into being with the first resource event (or the
//    first use of Instance) and then flushes at game stop (priority 0) and every 5 s on the pool
//    (the first scheduled flush at the first scheduler tick).
//  - A flush snapshots the keys, removes each key's total atomically and reports it through
//    InternalLogManager::ResourceLog: a resource message on the queue that is sent once and never
//    stored. Amounts added after the removal start the key's next total.
//  - The message checks apply to the total: a refused total (0 or less, a text out of bounds) is a
//    warning and is lost. Totals summed after the last flush before the process is killed are lost.
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>

#include "analytics/messages/DWHLog.h"
#include "analytics/messages/OrvexTypes.h"

namespace orvex {

class ResourceCounter final : public DWHLog::InternalLogManager {
 public:
  static constexpr std::chrono::milliseconds FlushInterval{5000};

  // Any thread. The counter, with its stop hook and flush schedule registered.
  static ResourceCounter& Instance();

  // Any thread. Adds amount to the key's total (created with amount when absent); atomic.
  void Summarize(int maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                 const std::string& currency, int amount);
  // Pool worker (scheduled) and main thread (game stop). Concurrent flushes report each amount once.
  void FlushCountMap();

  static const bool Registered;

  // Tests: the next resource event registers the counter's hook and schedule again.
  static void ResetForTests();

 private:
  ResourceCounter() = default;
  static ResourceCounter& Object();  // the one instance, not yet started
  void EnsureStarted();

  std::mutex startMutex_;
  std::atomic<bool> started_{false};
};

}  // namespace orvex
