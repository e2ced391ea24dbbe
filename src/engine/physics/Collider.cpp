/*
 * Registers colliders with the current engine's physics, if there is one, and caches their
 * rigidbody.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() {
  if (Engine* e = Engine::current()) e->physics().add(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The lookup repeats only after the structure version changes; a null result is cached too.
  if (bodyVersion_ != GameObject::structureVersion()) {
    body_ = gameObject() ? gameObject()->getComponentInParent<Rigidbody>() : nullptr;
    bodyVersion_ = GameObject::structureVersion();
  }
  return body_;
}

}  // namespace engine
