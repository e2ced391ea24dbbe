#pragma once
// A level played: "/level-log". Once a level has been logged as passed on a device ("HasPassedLevel"
// + level in the preference store), every later message for that level number is refused.
#include <cstdint>
#include <string>

#include "analytics/messages/DwhMessage.h"
#include "analytics/messages/OrvexTypes.h"

namespace orvex {

class DwhLevelLog final : public DwhMessageKind<DwhLevelLog> {
 public:
  static constexpr const char* PassedLevelKeyPrefix = "HasPassedLevel";

  // Checks in order: difficulty 2..20 UTF-16 units; the level not passed before. A passed level is
  // then recorded with the current time in seconds since 1970 UTC. Any thread; off the main thread a
  // store read may throw ThreadException (nothing is saved then).
  DwhLevelLog(int level, int duration, int wave, const std::string& difficulty, LevelStatus status);

  const char* KindName() const override { return "DwhLevelLog"; }
  const char* Path() const override { return "/level-log"; }

  int Level() const { return level_; }
  int Duration() const { return duration_; }
  int Wave() const { return wave_; }
  const std::string& Difficulty() const { return difficulty_; }
  const std::string& Status() const { return status_; }

 protected:
  void WriteOwnFields(MessageJsonWriter& out) const override;

 private:
  int level_, duration_, wave_;
  std::string difficulty_;
  std::string status_;
};

}  // namespace orvex
