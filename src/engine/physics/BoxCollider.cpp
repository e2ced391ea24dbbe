/*
 * Builds the world-space box from the transform.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/scene/Transform.h"

namespace engine {

WorldShape BoxCollider::worldShape() const {
  const Transform& t = transform();
  Vec3 s = Vec3::scale(size, t.lossyScale());
  // fabs keeps half extents positive under mirrored scale: size 2 at scale -3 gives 3.
  return WorldShape::box(t.transformPoint(center), {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f});
}

}  // namespace engine
