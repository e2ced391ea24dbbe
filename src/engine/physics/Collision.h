#pragma once
// What a contact hook receives: the OTHER side of the contact, as seen by the receiving object.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
  // The other side's collider; null in an exit reported after that collider was freed
  // (destroyed at once). gameObject and transform are then null as well.
  Collider* collider = nullptr;
  // The other side's rigid body object when it has a body, otherwise the collider's object.
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // null when the other side has no body
  Transform* transform = nullptr;  // of gameObject
  Vec3 point;   // world contact point (the last one seen, for an exit)
  Vec3 normal;  // unit, from the other side toward the receiver
};

}  // namespace engine
