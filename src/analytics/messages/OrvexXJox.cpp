#include "analytics/messages/OrvexXJox.h"

#include <climits>

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/messages/DWHLog.h"
#include "analytics/messages/DwhLogCache.h"
#include "analytics/messages/OrvexMessageInit.h"
#include "analytics/messages/OrvexNetUtils.h"

namespace orvex {

namespace {

template <class F>
void Guarded(F&& f) {
  try {
    f();
  } catch (...) {
    try {
      OrvexLogUtils::Error(std::current_exception(), OrvexLogUtils::AnalyticsColor);
    } catch (...) {
    }
  }
}

// First of the stop hooks: at quit (not at a pause) every request in flight is abandoned, so no SDK
// thread holds the process for a network timeout.
void AbortRequestsAtQuit() {
  if (!OrvexHostObjectUtils::ApplicationRunning()) OrvexNetUtils::AbortAll();
}

// The facade once start-up is complete; before that the cache, which holds the call and replays it
// through the facade afterwards.
ILog& Destination() {
  if (OrvexMain::InitComplete()) return DWHLog::Log();
  return DwhLogCache::Instance();
}

}  // namespace

OrvexXJox& OrvexXJox::Instance() {
  static OrvexXJox* bridge = new OrvexXJox;
  return *bridge;
}

void OrvexXJox::Init() {
  Guarded([] {
    (void)OrvexMessageInit::Registered();
    OrvexMain::Init();
    if (OrvexMain::InitStarted()) OrvexHostObjectUtils::OnGameStop(typeid(OrvexXJox), INT_MIN, &AbortRequestsAtQuit);
  });
}

void OrvexXJox::LogAds(int maxPassedLevel, AdType type, const std::string& adWhere) {
  Guarded([&] { Destination().AdsLog(maxPassedLevel, type, adWhere); });
}

void OrvexXJox::LogResource(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                            const std::string& itemId, const std::string& currency, int64_t amount) {
  if (recording_.load(std::memory_order_relaxed)) {
    resourceCalls_.push_back({maxPassedLevel, flowType, itemType, itemId, currency, amount});
    if (resourceCalls_.size() > 1000) resourceCalls_.pop_front();
  }
  Guarded([&] {
    DWHLog::Log().ResourceLog(maxPassedLevel, flowType, itemType, itemId, currency, static_cast<int32_t>(amount));
  });
}

void OrvexXJox::LogLevel(int level, int duration, LevelStatus levelStatus) {
  Guarded([&] { Destination().LevelLog(level, duration, 0, "normal", levelStatus); });
}

void OrvexXJox::LogSession(int sessionTime, const std::string& gameName) {
  Guarded([&] { Destination().SessionLog(sessionTime, gameName); });
}

}  // namespace orvex
