/*
 * Checks a level result against the preference store, records a pass and then fills the message,
 * so the record exists before the message can be sent.
 */
#include "analytics/messages/DwhLevelLog.h"

#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/messages/DwhChecks.h"

namespace orvex {

DwhLevelLog::DwhLevelLog(int level, int duration, int wave, const std::string& difficulty, LevelStatus status) {
  dwh::RequireLength(difficulty, 2, 20, "Level difficulty length must be between 2 and 20");
  // Built in a buffer each thread keeps: a level message is made for every level played.
  static thread_local std::string passedKey;
  // For level 12 the key is HasPassedLevel12; assign replaces the key left by this thread's
  // previous message.
  passedKey.assign(PassedLevelKeyPrefix);
  passedKey += std::to_string(level);
  if (OrvexPlayerPrefUtils::HasKey(passedKey)) dwh::Refuse("Already passed the level before");
  // Other results leave no record, so a level can be logged repeatedly until it is passed.
  if (status == LevelStatus::Pass) {
    dwh::SaveAfterChecks([&] { OrvexPlayerPrefUtils::Save(passedKey, OrvexTimeUtils::CurrentTimeSec()); });
  }
  duration_ = duration;
  wave_ = wave;
  level_ = level;
  difficulty_ = difficulty;
  status_ = ToString(status);
}

void DwhLevelLog::WriteOwnFields(MessageJsonWriter& out) const {
  out.Member("level", level_);
  out.Member("duration", duration_);
  out.Member("wave", wave_);
  out.Member("difficulty", difficulty_);
  out.Member("status", status_);
}

}  // namespace orvex
