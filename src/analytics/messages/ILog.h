#pragma once
// The log facade's operations, one per message kind (two forms for level and four for session).
// Implemented by the facade itself (DWHLog) and by the cache that holds calls until the SDK has
// started (DwhLogCache), both through LogOverloads. Every operation may be called from any thread
// and never throws.
#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "analytics/messages/OrvexTypes.h"

namespace orvex {

// A duration given as a time span; its total seconds count, the fraction dropped.
using TimeSpan = std::chrono::duration<double>;

class ILog {
 public:
  virtual ~ILog() = default;

  virtual void AdsLog(int maxPassedLevel, AdType type, const std::string& adWhere) = 0;
  virtual void FunnelLog(int maxPassedLevel, const std::string& funnelName, const std::string& action,
                         int priority) = 0;
  virtual void InAppLog(int maxPassedLevel, const std::string& productId, const std::string& currencyCode,
                        const std::string& price, const std::string& transactionId,
                        const std::optional<std::string>& purchaseToken, const std::string& where) = 0;
  virtual void LevelLog(int level, int duration, int wave, const std::string& difficulty, LevelStatus status) = 0;
  virtual void LevelLog(int level, TimeSpan duration, int wave, const std::string& difficulty,
                        LevelStatus status) = 0;
  [[deprecated("Feature in develop, please do not try to used this without contacting us before")]]
  virtual void PropertyLog(int maxPassedLevel, const std::string& name, const std::string& type) = 0;
  virtual void ResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                           const std::string& itemId, const std::string& currency, int amount) = 0;
  virtual void SessionLog(int maxPassedLevel, int sessionTime, const std::string& gameMod) = 0;
  virtual void SessionLog(int sessionTime, const std::string& gameMod) = 0;  // level 0
  virtual void SessionLog(int maxPassedLevel, TimeSpan sessionTime, const std::string& gameMod) = 0;
  virtual void SessionLog(TimeSpan sessionTime, const std::string& gameMod) = 0;  // level 0

  // The whole seconds of a span (toward zero), clamped to the 32-bit range.
  static int WholeSeconds(TimeSpan span);
};

// A level or session call as it was made: which form, with the caller's arguments (referenced, not
// copied: valid during the call only). ApplyTo makes the same call on another log.
struct LevelLogCall {
  int level;
  std::variant<int, TimeSpan> duration;
  int wave;
  const std::string& difficulty;
  LevelStatus status;

  int DurationSeconds() const;
  void ApplyTo(ILog& log) const;
};

struct SessionLogCall {
  std::optional<int> maxPassedLevel;  // none: the form without a level (level 0)
  std::variant<int, TimeSpan> sessionTime;
  const std::string& gameMod;

  int Level() const { return maxPassedLevel.value_or(0); }
  int SessionSeconds() const;
  void ApplyTo(ILog& log) const;
};

// The two level forms and the four session forms, in ILog's slot order, each handed on as one call
// to LevelLog(const LevelLogCall&) or SessionLog(const SessionLogCall&).
class LogOverloads : public ILog {
 public:
  void LevelLog(int level, int duration, int wave, const std::string& difficulty, LevelStatus status) final {
    LevelLog(LevelLogCall{level, duration, wave, difficulty, status});
  }
  void LevelLog(int level, TimeSpan duration, int wave, const std::string& difficulty, LevelStatus status) final {
    LevelLog(LevelLogCall{level, duration, wave, difficulty, status});
  }
  void SessionLog(int maxPassedLevel, int sessionTime, const std::string& gameMod) final {
    SessionLog(SessionLogCall{maxPassedLevel, sessionTime, gameMod});
  }
  void SessionLog(int sessionTime, const std::string& gameMod) final {
    SessionLog(SessionLogCall{std::nullopt, sessionTime, gameMod});
  }
  void SessionLog(int maxPassedLevel, TimeSpan sessionTime, const std::string& gameMod) final {
    SessionLog(SessionLogCall{maxPassedLevel, sessionTime, gameMod});
  }
  void SessionLog(TimeSpan sessionTime, const std::string& gameMod) final {
    SessionLog(SessionLogCall{std::nullopt, sessionTime, gameMod});
  }

 protected:
  virtual void LevelLog(const LevelLogCall& call) = 0;
  virtual void SessionLog(const SessionLogCall& call) = 0;
};

}  // namespace orvex
