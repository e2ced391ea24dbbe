/*
 * Forwards a component's identity queries to its owning object, and its enabling and routines to
 * the engine. The queries dereference the owner, so they need an attached component.
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(std::string_view t) const { return owner_->compareTag(t); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake, or on an inactive object, only the flag changes; GameObject reads it when the
  // object is activated.
  if (!awoken_ || !owner_->activeInHierarchy()) return;
  if (on)
    Engine::instance().componentEnabled(this);
  else
    Engine::instance().componentDisabled(this);
}

RoutineHandle Component::startRoutine(Routine routine) { return Engine::instance().startRoutine(this, std::move(routine)); }

void Component::stopRoutine(const RoutineHandle& handle) {
  auto s = handle.state();
  // Handles to another component's routine, or to a record already gone, are ignored.
  if (s && s->owner == this) Engine::instance().stopRoutine(handle);
}

void Component::stopAllRoutines() { Engine::instance().stopRoutinesOf(this); }

}  // namespace engine
