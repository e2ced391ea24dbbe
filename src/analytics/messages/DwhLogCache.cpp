/*
 * Turns facade calls into closures that wait in one queue and run later on the facade. Each queued
 * operation first writes its arguments as an information line, then gives Hold a closure with its
 * own copies of them. The first Instance call starts a thread that waits for start-up and
 * schedules Replay, which drains the queue through DWHLog::Log(). The queue and the start flag
 * live in the runtime's LogCacheState, not in the cache object.
 */
#include "analytics/messages/DwhLogCache.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/messages/DWHLog.h"
#include "analytics/core/OrvexRuntime.h"

namespace orvex {

namespace {

constexpr const char* kColor = OrvexLogUtils::AnalyticsColor;
using Json = nlohmann::ordered_json;

using State = LogCacheState;
State& S() { return OrvexRuntime::Get().LogCache(); }

// The dedicated start thread: waits for start-up to complete, then schedules the replay.
void AwaitStartUp() {
  while (!OrvexMain::InitComplete()) {
    // A false return ends the thread before Schedule is reached, so no replay is set up.
    if (!OrvexThreadUtils::SleepUnlessQuit(std::chrono::milliseconds(100))) return;
  }
  static int scheduleOwner = 0;
  OrvexThreadUtils::Schedule({&scheduleOwner, "DwhLogCache::Replay"}, &DwhLogCache::Replay, std::chrono::seconds(1));
}

}  // namespace

DwhLogCache& DwhLogCache::Instance() {
  // Allocated once and not deleted, so the returned reference stays valid even while static
  // objects are destroyed at exit.
  static DwhLogCache* cache = new DwhLogCache;
  State& s = S();
  // The first check spares later callers the mutex; the second, under it, lets one of several
  // simultaneous first callers start the thread. The acquire load pairs with the release store
  // below.
  if (!s.started.load(std::memory_order_acquire)) {
    std::lock_guard lock(s.startMutex);
    if (!s.started.load()) {
      try {
        OrvexThreadUtils::StartDedicatedThread(&AwaitStartUp);
      } catch (...) {
        OrvexLogUtils::Error(std::current_exception(), kColor);
      }
      s.started.store(true, std::memory_order_release);
    }
  }
  return *cache;
}

LimitQueue<std::function<void()>>& DwhLogCache::LogRequests() { return S().requests; }

void DwhLogCache::Hold(std::function<void()> call) {
  auto& requests = S().requests;
  // With a limit of 100, the 101st held call still enters silently; the warning comes when 101 are
  // already waiting.
  if (requests.Count() > static_cast<std::size_t>(QueueLimit))
    OrvexLogUtils::Warning("DwhLogCache is full: the oldest held call is dropped", kColor);
  requests.Enqueue(std::move(call));
}

// Works in ticks of 100 ns, taking the count as seconds: 93784.5 gives 1 day, 2 h, 3 min, 4 s and
// 5000000 ticks, so "1.02:03:04.5000000". Days and fraction are left out when zero.
std::string DwhLogCache::TimeSpanText(TimeSpan span) {
  double total = span.count();
  // NaN and infinity have no meaningful llround result, so they print as "00:00:00".
  if (!std::isfinite(total)) total = 0;
  const bool negative = total < 0;
  // Rounding before the split lets a carry reach the larger units: 59.99999999 becomes "00:01:00".
  // The sign is kept apart so that the remainders stay non-negative.
  const auto ticks = static_cast<long long>(std::llround(std::fabs(total) * 1e7));
  const long long seconds = ticks / 10'000'000, fraction = ticks % 10'000'000;
  const long long days = seconds / 86400, h = seconds / 3600 % 24, m = seconds / 60 % 60, sec = seconds % 60;
  char buf[64];
  int n = 0;
  if (days > 0) {
    n = std::snprintf(buf, sizeof buf, "%s%lld.%02lld:%02lld:%02lld", negative ? "-" : "", days, h, m, sec);
  } else {
    n = std::snprintf(buf, sizeof buf, "%s%02lld:%02lld:%02lld", negative ? "-" : "", h, m, sec);
  }
  std::string text(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
  if (fraction > 0) {
    std::snprintf(buf, sizeof buf, ".%07lld", fraction);
    text += buf;
  }
  return text;
}

void DwhLogCache::PrintCacheRequest(const std::string& function, const Json& args) {
  // The replace handler keeps dump from throwing on invalid UTF-8, which would stop the call
  // before it is held.
  OrvexLogUtils::Info("DwhLogCache => " + function + " " + args.dump(-1, ' ', false, Json::error_handler_t::replace),
                      kColor);
}

void DwhLogCache::AdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) {
  PrintCacheRequest("AdsLog", Json::array({maxPassedLevel, static_cast<int>(type), adWhere}));
  // Capture by value copies the string behind the reference parameter, since the closure outlives
  // the caller's argument.
  Hold([=] { DWHLog::Log().AdsLog(maxPassedLevel, type, adWhere); });
}

void DwhLogCache::FunnelLog(int maxPassedLevel, const std::string& funnelName, const std::string& action,
                            int priority) {
  PrintCacheRequest("FunnelLog", Json::array({maxPassedLevel, funnelName, action, priority}));
  Hold([=] { DWHLog::Log().FunnelLog(maxPassedLevel, funnelName, action, priority); });
}

void DwhLogCache::InAppLog(int maxPassedLevel, const std::string& productId, const std::string& currencyCode,
                           const std::string& price, const std::string& transactionId,
                           const std::optional<std::string>& purchaseToken, const std::string& where) {
  Json token = purchaseToken ? Json(*purchaseToken) : Json(nullptr);
  PrintCacheRequest("InAppLog",
                    Json::array({maxPassedLevel, productId, currencyCode, price, transactionId, token, where}));
  Hold([=] {
    DWHLog::Log().InAppLog(maxPassedLevel, productId, currencyCode, price, transactionId, purchaseToken, where);
  });
}

void DwhLogCache::LevelLog(const LevelLogCall& call) {
  Json duration = std::holds_alternative<int>(call.duration) ? Json(std::get<int>(call.duration))
                                                             : Json(TimeSpanText(std::get<TimeSpan>(call.duration)));
  PrintCacheRequest("LevelLog", Json::array({call.level, std::move(duration), call.wave, call.difficulty,
                                             static_cast<int>(call.status)}));
  // The duration variant is captured whole, so seconds replay as seconds and a TimeSpan as a
  // TimeSpan.
  Hold([level = call.level, d = call.duration, wave = call.wave, difficulty = call.difficulty, status = call.status] {
    LevelLogCall{level, d, wave, difficulty, status}.ApplyTo(DWHLog::Log());
  });
}

void DwhLogCache::PropertyLog(int maxPassedLevel, const std::string& name, const std::string& type) {
  PrintCacheRequest("PropertyLog", Json::array({maxPassedLevel, name, type}));
}

void DwhLogCache::ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                              const std::string& itemId, const std::string& currency, int amount) {
  PrintCacheRequest("ResourceLog",
                    Json::array({maxPassedLevel, static_cast<int>(flowType), itemType, itemId, currency, amount}));
  Hold([=] { DWHLog::Log().ResourceLog(maxPassedLevel, flowType, itemType, itemId, currency, amount); });
}

void DwhLogCache::SessionLog(const SessionLogCall& call) {
  Json args = Json::array();
  // An absent level is left out rather than written as null, so the array has two entries instead
  // of three.
  if (call.maxPassedLevel) args.push_back(*call.maxPassedLevel);
  if (const int* seconds = std::get_if<int>(&call.sessionTime)) {
    args.push_back(*seconds);
  } else {
    args.push_back(TimeSpanText(std::get<TimeSpan>(call.sessionTime)));
  }
  args.push_back(call.gameMod);
  PrintCacheRequest("SessionLog", args);
  Hold([level = call.maxPassedLevel, t = call.sessionTime, gameMod = call.gameMod] {
    SessionLogCall{level, t, gameMod}.ApplyTo(DWHLog::Log());
  });
}

void DwhLogCache::Replay() {
  auto& requests = S().requests;
  if (const std::size_t count = requests.Count(); count > 0)
    OrvexLogUtils::Info(std::to_string(count) + " requests is waiting in the cache", kColor);
  int emptyTakes = 0;
  // Calls added during the run are replayed too. Another consumer may empty the queue between
  // IsEmpty and Dequeue, so the third empty take, counted over the whole run, ends the loop.
  while (!requests.IsEmpty() && emptyTakes < EmptyTakesPerRun) {
    std::optional<std::function<void()>> call = requests.Dequeue();
    if (!call || !*call) {
      ++emptyTakes;
      continue;
    }
    // The call has already left the queue, so one that throws is logged and not tried again.
    try {
      (*call)();
    } catch (...) {
      OrvexLogUtils::Error(std::current_exception(), kColor);
    }
  }
}

void DwhLogCache::ResetForTests() {
  S().requests.Clear();
  S().started.store(false);
}

}  // namespace orvex
