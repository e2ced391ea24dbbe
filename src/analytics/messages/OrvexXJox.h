#pragma once
// The narrow bridge the game calls into the analytics SDK. Main thread; no call ever throws (SDK
// failures are log lines).
//
// LogAds, LogLevel and LogSession made while start-up is incomplete are held by the call cache
// (DwhLogCache: at most 101 calls, the oldest dropped with a warning) and sent through the facade
// once start-up is complete, in the order they were made. LogResource never waits: resource
// amounts are summed by the resource counter and flushed whether start-up is complete or not.
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

#include "analytics/messages/OrvexTypes.h"

namespace orvex {

// One LogResource call as the game made it (tests of the game's side).
struct ResourceLogCall {
  int maxPassedLevel;
  FlowType flowType;
  std::string itemType, itemId, currency;
  int64_t amount;
};

class OrvexXJox {
 public:
  static OrvexXJox& Instance();

  // Starts the SDK (OrvexMain::Init) and arranges that requests in flight are abandoned when the
  // application quits. Called once, when the game's ad facade is created.
  void Init();
  void LogAds(int maxPassedLevel, AdType type, const std::string& adWhere);
  // amount is narrowed to its low 32 bits (2^32 + 5 arrives as 5). The hot path: a counter update.
  void LogResource(int maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                   const std::string& currency, int64_t amount);
  // A level message with wave 0 and difficulty "normal".
  void LogLevel(int level, int duration, LevelStatus levelStatus);
  void LogSession(int sessionTime, const std::string& gameName);

  // Tests of the game: clearRecorded() empties the record and turns recording on for the rest of
  // the process; from then on LogResource also keeps its calls (the last 1,000). Off until then, so
  // a game that never asks pays one flag test.
  const std::deque<ResourceLogCall>& resourceCalls() const { return resourceCalls_; }
  void clearRecorded() {
    resourceCalls_.clear();
    recording_.store(true, std::memory_order_relaxed);
  }

 private:
  OrvexXJox() = default;
  std::atomic<bool> recording_{false};
  std::deque<ResourceLogCall> resourceCalls_;
};

}  // namespace orvex
