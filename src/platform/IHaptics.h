#pragma once
// The device's vibration motor. Main thread only, like all game code.
namespace platform {

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  // One pulse of the given length; lengths of 0 or less are refused with a warning.
  virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace platform
