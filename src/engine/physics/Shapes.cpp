/*
 * Computes contacts and ray hits between world-space spheres and axis-aligned boxes. overlap picks
 * a pair routine by the two kinds, and each routine rejects shapes further apart than the slop
 * before it fills the manifold. Every normal runs from the first shape toward the second, so
 * swapping the arguments means flipping the normal. Nothing here keeps state between calls, and a
 * false result may leave the output arguments untouched.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void setAxis(Vec3& v, int i, float f) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = f; }
Vec3 unit(int i, float sign) {
  Vec3 v;
  setAxis(v, i, sign < 0 ? -1.0f : 1.0f);
  return v;
}

bool sphereSphere(const WorldShape& a, const WorldShape& b, float slop, Manifold& m) {
  Vec3 d = b.center - a.center;
  float dist = d.magnitude();
  float sum = a.radius + b.radius;
  if (dist > sum + slop) return false;
  // Coincident centres: any direction separates them; +x keeps it reproducible.
  m.normal = dist > 1e-6f ? d / dist : Vec3{1, 0, 0};
  m.depth = sum - dist;
  // The point lies halfway through the overlap: radii of 1 with centres 1.5 apart give depth 0.5
  // and a point 0.75 from a's centre.
  m.point = a.center + m.normal * (a.radius - m.depth * 0.5f);
  return true;
}

bool boxBox(const WorldShape& a, const WorldShape& b, float slop, Manifold& m) {
  Vec3 d = b.center - a.center;
  int best = -1;
  float bestOverlap = 0;
  for (int i = 0; i < 3; ++i) {
    float o = axis(a.half, i) + axis(b.half, i) - std::fabs(axis(d, i));
    if (o < -slop) return false;
    // The axis of least overlap needs the shortest push. Half extents of 1 and an offset of (1.5,
    // 0.2, 0) give overlaps 0.5, 1.8 and 2, so x wins; a tie keeps the earlier axis.
    if (best < 0 || o < bestOverlap) {
      best = i;
      bestOverlap = o;
    }
  }
  m.normal = unit(best, axis(d, best));
  m.depth = bestOverlap;
  Aabb ba = a.bounds(), bb = b.bounds();
  for (int i = 0; i < 3; ++i) {
    float lo = std::max(axis(ba.min, i), axis(bb.min, i));
    float hi = std::min(axis(ba.max, i), axis(bb.max, i));
    // Middle of the shared region, or of the gap when the boxes are apart but within the slop.
    setAxis(m.point, i, (lo + hi) * 0.5f);
  }
  return true;
}

// Sphere s against box b; the normal points from the sphere toward the box.
bool sphereBox(const WorldShape& s, const WorldShape& b, float slop, Manifold& m) {
  Aabb bb = b.bounds();
  // The box point nearest the sphere's centre. std::clamp needs min <= max, hence half extents
  // must not be negative.
  Vec3 q{std::clamp(s.center.x, bb.min.x, bb.max.x), std::clamp(s.center.y, bb.min.y, bb.max.y),
         std::clamp(s.center.z, bb.min.z, bb.max.z)};
  Vec3 v = s.center - q;
  float dist = v.magnitude();
  if (dist > s.radius + slop) return false;
  if (dist > 1e-6f) {
    m.normal = -(v / dist);
    m.depth = s.radius - dist;
    m.point = q;
    return true;
  }
  // Centre inside the box: leave through the nearest face.
  int best = 0;
  float bestExit = 0;
  for (int i = 0; i < 3; ++i) {
    float e = axis(b.half, i) - std::fabs(axis(s.center, i) - axis(b.center, i));
    if (i == 0 || e < bestExit) {
      best = i;
      bestExit = e;
    }
  }
  // The sphere leaves opposite to the normal. In a box of half extent 2, a centre 1.5 along +x
  // with radius 0.5 exits through +x: the depth is 0.5 + 0.5 = 1, which puts the sphere just
  // touching the face.
  m.normal = -unit(best, axis(s.center, best) - axis(b.center, best));
  m.depth = s.radius + bestExit;
  m.point = s.center;
  return true;
}

}  // namespace

Aabb WorldShape::bounds() const {
  if (kind == Kind::Sphere) {
    Vec3 r{radius, radius, radius};
    return {center - r, center + r};
  }
  return {center - half, center + half};
}

bool WorldShape::finite() const {
  return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(center.z) && std::isfinite(radius) &&
         std::isfinite(half.x) && std::isfinite(half.y) && std::isfinite(half.z);
}

bool overlap(const WorldShape& a, const WorldShape& b, float slop, Manifold& out) {
  using K = WorldShape::Kind;
  if (a.kind == K::Sphere && b.kind == K::Sphere) return sphereSphere(a, b, slop, out);
  if (a.kind == K::Box && b.kind == K::Box) return boxBox(a, b, slop, out);
  if (a.kind == K::Sphere) return sphereBox(a, b, slop, out);
  // Only a box against a sphere is left; the swapped call yields a normal from b to a.
  if (!sphereBox(b, a, slop, out)) return false;
  out.normal = -out.normal;
  return true;
}

bool raycast(const WorldShape& s, Vec3 o, Vec3 dir, float maxDistance, float& distance, Vec3& normal) {
  if (s.kind == WorldShape::Kind::Sphere) {
    Vec3 oc = o - s.center;
    float c = oc.sqrMagnitude() - s.radius * s.radius;
    if (c <= 0) return false;  // starts inside
    float b = Vec3::dot(oc, dir);
    if (b > 0) return false;  // points away
    // The quadratic's leading term is 1 only because dir is unit length. From 5 units away,
    // straight at a sphere of radius 1: c = 24, b = -5, disc = 1, so t = 4.
    float disc = b * b - c;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    normal = (o + dir * t - s.center).normalized();
    return true;
  }
  Aabb box = s.bounds();
  // Slab test: the ray is inside the box between the latest entry and the earliest exit over the
  // three axes.
  float tEnter = -INFINITY, tExit = INFINITY;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    float oi = axis(o, i), di = axis(dir, i), lo = axis(box.min, i), hi = axis(box.max, i);
    // A ray nearly parallel to this slab never crosses its faces, so it must already lie between
    // them; this also avoids dividing by zero.
    if (std::fabs(di) < 1e-9f) {
      if (oi < lo || oi > hi) return false;
      continue;
    }
    float t1 = (lo - oi) / di, t2 = (hi - oi) / di;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tEnter) {
      tEnter = t1;
      enterAxis = i;
    }
    tExit = std::min(tExit, t2);
  }
  // No entry axis means that all three components of dir were near zero.
  if (enterAxis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return false;  // tEnter < 0: inside
  distance = tEnter;
  normal = unit(enterAxis, -axis(dir, enterAxis));
  return true;
}

}  // namespace engine
