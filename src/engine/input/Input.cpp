/*
 * Replays queued pointer events in order, updating button state before each dispatch so handlers
 * see the current values.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"

namespace engine {

void Input::process() {
  downThisFrame_ = upThisFrame_ = false;
  // Taking the queue first leaves events queued by handlers for the next pass.
  auto events = std::move(queue_);
  queue_.clear();
  EventSystem& es = Engine::instance().eventSystem();
  for (const Event& e : events) {
    position_ = e.pos;
    switch (e.kind) {
      case Kind::Down:
        held_ = true;
        downThisFrame_ = true;
        es.dispatch(PointerPhase::Down, e.pos);
        break;
      case Kind::Move:
        es.dispatch(PointerPhase::Move, e.pos);
        break;
      case Kind::Up:
        // A release without a press only updates the position.
        if (!held_) break;
        held_ = false;
        upThisFrame_ = true;
        es.dispatch(PointerPhase::Up, e.pos);
        break;
    }
  }
}

}  // namespace engine
