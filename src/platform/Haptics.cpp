/*
 * Forwards vibrations to one shared implementation, created on first use; install swaps null for a
 * new LocalHaptics, so the pointer can be dereferenced without a check.
 */
#include "platform/Haptics.h"

#include "platform/LocalHaptics.h"

namespace platform {
namespace {
std::shared_ptr<IHaptics>& slot() {
  static std::shared_ptr<IHaptics> h = std::make_shared<LocalHaptics>();
  return h;
}
}  // namespace

void Haptics::Vibrate(int milliseconds) { slot()->Vibrate(milliseconds); }

void Haptics::install(std::shared_ptr<IHaptics> haptics) {
  slot() = haptics ? std::move(haptics) : std::make_shared<LocalHaptics>();
}

IHaptics& Haptics::current() { return *slot(); }

}  // namespace platform
