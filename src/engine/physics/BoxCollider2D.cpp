/*
 * Builds the world rectangle from the values placement() fills in.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

Shape2D BoxCollider2D::worldShape() const {
  Vec2 p, s;
  placement(p, s);
  Shape2D out;
  out.kind = Shape2D::Kind::Box;
  out.center = {p.x + offset.x * s.x, p.y + offset.y * s.y};
  // Mirroring flips the offset but never the extents.
  out.half = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f};
  return out;
}

}  // namespace engine
