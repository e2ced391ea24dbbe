/*
 * Signs each new body up with the physics world and tells which position axes may be moved.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace engine {

Rigidbody::Rigidbody() {
  // With no current engine the body is simply not added.
  if (Engine* e = Engine::current()) e->physics().add(this);
}

bool Rigidbody::movable(int axis) const {
  // An axis outside 0 to 2 counts as immovable, which also guards the table index below.
  if (isKinematic || axis < 0 || axis > 2) return false;
  static constexpr RigidbodyConstraints kFreeze[3] = {RigidbodyConstraints::FreezePositionX,
                                                      RigidbodyConstraints::FreezePositionY,
                                                      RigidbodyConstraints::FreezePositionZ};
  return !hasFlags(constraints, kFreeze[axis]);
}

}  // namespace engine
