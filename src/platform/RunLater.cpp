/*
 * Runs a callback at once when no engine exists, and otherwise passes it to a delayed call.
 */
#include "platform/RunLater.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace platform {

void runLater(double seconds, std::function<void()> fn) {
  if (!engine::Engine::current()) {
    fn();
    return;
  }
  engine::tween::delayedCall(seconds, std::move(fn), true);
}

}  // namespace platform
