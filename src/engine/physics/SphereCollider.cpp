/*
 * Places the collider's sphere in world space.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

WorldShape SphereCollider::worldShape() const {
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  // Absolute values keep mirrored scales from shrinking the sphere: radius 0.5 at scale (1, -3, 2)
  // gives 1.5.
  float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
  return WorldShape::sphere(t.transformPoint(center), std::fabs(radius) * k);
}

}  // namespace engine
