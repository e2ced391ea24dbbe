#pragma once
// Base of the 3-D colliders. A collider takes part in contacts and ray casts while it is enabled
// and its object is active; it uses its object's layer and tag. `center` is an offset in the
// object's local space. Solid colliders touching report collision hooks; a trigger reports
// trigger hooks instead and is never pushed. Either needs a rigid body on at least one side.
#include "engine/physics/Collision.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  Collider();

  bool isTrigger = false;
  Vec3 center;

  // The body that moves this collider: on its object or the nearest parent that has one.
  Rigidbody* attachedRigidbody() const;
  // Shape in world space from the object's current position and scale.
  virtual WorldShape worldShape() const = 0;

 private:
  friend class Physics;
  bool warnedBadShape_ = false;  // a non-finite shape is reported once, then skipped quietly
  // The body found at the hierarchy's structure version bodyVersion_.
  mutable Rigidbody* body_ = nullptr;
  mutable uint64_t bodyVersion_ = ~uint64_t{0};
};

}  // namespace engine
