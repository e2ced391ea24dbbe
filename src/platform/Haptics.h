#pragma once
// Where game code sends vibrations: the installed IHaptics, a LocalHaptics until another one is
// installed. Main thread only.
//
//   platform::Haptics::Vibrate(100);
//   auto rec = std::make_shared<platform::LocalHaptics>();
//   platform::Haptics::install(rec);   // tests read rec->pulseCount()
#include <memory>

#include "platform/IHaptics.h"

namespace platform {

class Haptics {
 public:
  static void Vibrate(int milliseconds);
  // Replaces the implementation; null puts back a fresh LocalHaptics.
  static void install(std::shared_ptr<IHaptics> haptics);
  static IHaptics& current();
};

}  // namespace platform
