/*
 * Tallies accepted pulses; refused lengths leave the counts and history untouched.
 */
#include "platform/LocalHaptics.h"

#include <string>

#include "engine/core/Log.h"

namespace platform {

void LocalHaptics::Vibrate(int milliseconds) {
  if (milliseconds <= 0) {
    engine::Log::warning("Haptics: refused a vibration of " + std::to_string(milliseconds) + " ms");
    return;
  }
  pulses_++;
  totalMs_ += milliseconds;
  recent_.push_back(milliseconds);
  // One entry is added per pulse, so dropping one is enough to hold the limit.
  if (recent_.size() > kHistory) recent_.pop_front();
}

void LocalHaptics::reset() {
  pulses_ = 0;
  totalMs_ = 0;
  recent_.clear();
}

}  // namespace platform
