#pragma once
// Collider shapes in world space and the pure geometry on them: overlap with a contact manifold,
// and ray intersection. Boxes are axis-aligned in world space (object rotation is not applied).
#include "engine/core/Math.h"

namespace engine {

struct Aabb {
  Vec3 min, max;
};

struct WorldShape {
  enum class Kind { Sphere, Box };
  Kind kind = Kind::Sphere;
  Vec3 center;
  float radius = 0;  // spheres
  Vec3 half;         // boxes: half extents, all >= 0

  static WorldShape sphere(Vec3 c, float r) { return {Kind::Sphere, c, r, {}}; }
  static WorldShape box(Vec3 c, Vec3 h) { return {Kind::Box, c, 0, h}; }
  Aabb bounds() const;
  bool finite() const;
};

struct Manifold {
  Vec3 normal;      // unit, from the first shape toward the second
  float depth = 0;  // penetration; negative when the shapes are apart but within the slop
  Vec3 point;       // world contact point
};

// True when a and b overlap or are at most `slop` apart.
bool overlap(const WorldShape& a, const WorldShape& b, float slop, Manifold& out);

// Distance along the unit direction `dir` at which the ray from `origin` enters the shape, if it
// does within maxDistance. A ray that starts inside the shape does not hit it.
bool raycast(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, float& distance, Vec3& normal);

}  // namespace engine
