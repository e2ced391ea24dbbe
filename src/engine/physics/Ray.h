#pragma once
// A ray and what a ray cast reports.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct Ray {
  Vec3 origin;
  Vec3 direction;  // need not be unit length; a zero direction hits nothing
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point;
  Vec3 normal;  // surface normal at the point, unit
  float distance = 0;
  Transform* transform = nullptr;  // the hit body's transform, or the collider's without a body
  Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
