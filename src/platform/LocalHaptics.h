#pragma once
// Haptics without a motor: counts the pulses and their lengths, so tests can assert on them and
// a developer can read them. Keeps the last 256 lengths; the counts cover the whole run.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/IHaptics.h"

namespace platform {

class LocalHaptics : public IHaptics {
 public:
  static constexpr std::size_t kHistory = 256;

  void Vibrate(int milliseconds) override;

  int64_t pulseCount() const { return pulses_; }
  int64_t totalMilliseconds() const { return totalMs_; }
  const std::deque<int>& recent() const { return recent_; }  // oldest first
  void reset();

 private:
  int64_t pulses_ = 0;
  int64_t totalMs_ = 0;
  std::deque<int> recent_;
};

}  // namespace platform
