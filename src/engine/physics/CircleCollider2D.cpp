/*
 * Builds the world circle from the values placement() fills in.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape2D CircleCollider2D::worldShape() const {
  Vec2 p, s;
  placement(p, s);
  Shape2D out;
  out.kind = Shape2D::Kind::Circle;
  out.center = {p.x + offset.x * s.x, p.y + offset.y * s.y};
  // Radius 0.5 at scale (2, -3) gives 1.5.
  out.radius = std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
  return out;
}

}  // namespace engine
