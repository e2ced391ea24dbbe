#pragma once
// Holds facade calls made before the SDK has finished starting and replays them through the facade
// afterwards. Creating the cache starts a dedicated thread that waits (100 ms steps) for
// OrvexMain::InitComplete and then schedules the replay every 1 s. At most 101 calls are held
// (limit 100, the oldest dropped with the warning "DwhLogCache is full: the oldest held call is
// dropped"). Every call is first written as the information line
// "DwhLogCache => " + operation + " " + its arguments as a compact JSON array. A property log is
// only written, never queued or sent.
//
// Every operation may be called from any thread.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/core/LimitQueue.h"
#include "analytics/messages/ILog.h"

namespace orvex {

class DwhLogCache final : public LogOverloads {
 public:
  static constexpr int QueueLimit = 100;
  static constexpr int EmptyTakesPerRun = 3;

  static DwhLogCache& Instance();
  static LimitQueue<std::function<void()>>& LogRequests();

  void AdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) override;
  void FunnelLog(int maxPassedLevel, const std::string& funnelName, const std::string& action, int priority) override;
  void InAppLog(int maxPassedLevel, const std::string& productId, const std::string& currencyCode,
                const std::string& price, const std::string& transactionId,
                const std::optional<std::string>& purchaseToken, const std::string& where) override;
  void PropertyLog(int maxPassedLevel, const std::string& name, const std::string& type) override;
  void ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                   const std::string& currency, int amount) override;
  using LogOverloads::LevelLog;
  using LogOverloads::SessionLog;

  // "DwhLogCache => " + function + " " + args (compact JSON). Enumerations are written as their
  // numbers, time spans as "[-][d.]hh:mm:ss[.fffffff]".
  static void PrintCacheRequest(const std::string& function, const nlohmann::ordered_json& args);
  static std::string TimeSpanText(TimeSpan span);

  // Pool worker (scheduled after start-up): runs the held calls in order; an exception of one call
  // is an error line and the next follows.
  static void Replay();

  static void ResetForTests();

 private:
  DwhLogCache() = default;
  // Every level and session form: written with the arguments as given, replayed in the same form.
  void LevelLog(const LevelLogCall& call) override;
  void SessionLog(const SessionLogCall& call) override;
  static void Hold(std::function<void()> call);
};

}  // namespace orvex
