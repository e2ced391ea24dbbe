#include "analytics/messages/DwhLevelLog.h"

#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/messages/DwhChecks.h"

namespace orvex {

DwhLevelLog::DwhLevelLog(int level, int duration, int wave, const std::string& difficulty, LevelStatus status) {
  dwh::RequireLength(difficulty, 2, 20, "Level difficulty length must be between 2 and 20");
  const std::string passedKey = PassedLevelKeyPrefix + std::to_string(level);
  if (OrvexPlayerPrefUtils::HasKey(passedKey)) dwh::Refuse("Already passed the level before");
  if (status == LevelStatus::Pass) {
    dwh::SaveAfterChecks([&] { OrvexPlayerPrefUtils::Save(passedKey, OrvexTimeUtils::CurrentTimeSec()); });
  }
  duration_ = duration;
  wave_ = wave;
  level_ = level;
  difficulty_ = difficulty;
  status_ = ToString(status);
}

void DwhLevelLog::WriteOwnFields(Json& out) const {
  out["level"] = level_;
  out["duration"] = duration_;
  out["wave"] = wave_;
  out["difficulty"] = difficulty_;
  out["status"] = status_;
}

}  // namespace orvex
