/*
 * Builds low-polygon meshes for the engine's shapes and keeps them in a process-wide cache. A
 * request is rounded to a key, and on a miss the matching builder runs while the cache is locked.
 * The round shapes only describe a vertical profile, which a shared routine turns about the Y
 * axis; all faces, flat or round, end in one helper that works out their normals.
 */
#include "app/desktop/ShapeMesh.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

using engine::Vec3;

namespace app {
namespace {

constexpr int kSegments = 10;  // around the vertical axis

// Takes 3 or 4 points in order around the face's outline. Their winding is free, because the
// normal is flipped whenever it points against outwardHint.
void addFace(ShapeMesh& m, std::initializer_list<Vec3> pts, Vec3 outwardHint) {
  MeshFace f;
  for (Vec3 p : pts) f.points[f.count++] = p;
  Vec3 n = Vec3::cross(f.points[1] - f.points[0], f.points[2] - f.points[0]);
  // If the first three points of a quad span almost no area, the triangle of points 0, 2 and 3
  // supplies the normal instead.
  if (n.sqrMagnitude() < 1e-12f && f.count == 4) n = Vec3::cross(f.points[2] - f.points[0], f.points[3] - f.points[0]);
  n = n.normalized();
  if (Vec3::dot(n, outwardHint) < 0) n = -n;
  f.normal = n;
  m.faces.push_back(f);
}

ShapeMesh box(Vec3 s) {
  ShapeMesh m;
  float x = s.x / 2, y = s.y / 2, z = s.z / 2;
  addFace(m, {{-x, -y, -z}, {x, -y, -z}, {x, y, -z}, {-x, y, -z}}, {0, 0, -1});
  addFace(m, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}, {0, 0, 1});
  addFace(m, {{-x, -y, -z}, {-x, y, -z}, {-x, y, z}, {-x, -y, z}}, {-1, 0, 0});
  addFace(m, {{x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}}, {1, 0, 0});
  addFace(m, {{-x, y, -z}, {x, y, -z}, {x, y, z}, {-x, y, z}}, {0, 1, 0});
  addFace(m, {{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}, {0, -1, 0});
  return m;
}

// A surface of revolution about Y through the profile points (height, radius), bottom to top;
// `centres` gives each band's point from which its faces point outward.
ShapeMesh lathe(const std::vector<std::pair<float, float>>& profile, const std::vector<Vec3>& centres, float sx, float sz) {
  ShapeMesh m;
  auto at = [&](size_t ring, int seg) {
    // Segments are 36 degrees apart; seg equal to kSegments comes back to the start and closes the
    // ring.
    float a = 2 * engine::kPi * static_cast<float>(seg) / kSegments;
    return Vec3{std::cos(a) * profile[ring].second * sx, profile[ring].first, std::sin(a) * profile[ring].second * sz};
  };
  // Band r lies between rings r and r + 1 and uses centres[r], so the last centre is not read.
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    for (int s = 0; s < kSegments; ++s) {
      Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      Vec3 mid = (a + b + c + d) * 0.25f;
      Vec3 hint = mid - centres[r];
      // At a pole the ring shrinks to one point and two corners of the quad coincide, so a
      // triangle is added. The small tolerance is needed because the sine of a rounded pi is not
      // exactly zero.
      if (profile[r].second < 1e-6f)
        addFace(m, {a, c, d}, hint);
      else if (profile[r + 1].second < 1e-6f)
        addFace(m, {a, b, c}, hint);
      else
        addFace(m, {a, b, c, d}, hint);
    }
  }
  return m;
}

ShapeMesh sphere(Vec3 s) {
  std::vector<std::pair<float, float>> profile;
  std::vector<Vec3> centres;
  constexpr int kRings = 6;
  for (int i = 0; i <= kRings; ++i) {
    float t = engine::kPi * static_cast<float>(i) / kRings;  // from the bottom pole
    // For i = 3, t is a quarter turn: height 0 and radius 0.5, which lathe multiplies by the full
    // x and z sizes to get the half widths.
    profile.push_back({-std::cos(t) * s.y / 2, std::sin(t) * 0.5f});
    centres.push_back({});
  }
  return lathe(profile, centres, s.x, s.z);
}

ShapeMesh capsule(Vec3 s) {
  float r = std::fmin(s.x, s.z) / 2;
  float half = s.y / 2;
  // A capsule wider than tall gets flatter caps: size 2 x 1 x 2 gives r = 0.5 instead of 1, and
  // cyl = 0. The half widths stay 1, as they are applied in the lathe call.
  if (r > half) r = half;
  float cyl = half - r;  // half height of the straight part
  std::vector<std::pair<float, float>> profile;
  std::vector<Vec3> centres;
  constexpr int kCapRings = 3;
  for (int i = 0; i <= kCapRings; ++i) {  // bottom cap, pole to equator
    float t = engine::kPi / 2 * static_cast<float>(i) / kCapRings;
    profile.push_back({-cyl - std::cos(t) * r, std::sin(t)});
    centres.push_back({0, -cyl, 0});
  }
  // This entry belongs to the band from the bottom equator to the top one, whose middle is at
  // height 0, so the hint comes out horizontal.
  centres.back() = {0, 0, 0};  // the straight band points straight out
  for (int i = 0; i <= kCapRings; ++i) {  // top cap, equator to pole
    float t = engine::kPi / 2 * static_cast<float>(i) / kCapRings;
    profile.push_back({cyl + std::sin(t) * r, std::cos(t)});
    centres.push_back({0, cyl, 0});
  }
  // Profile radii are relative: scale x and z so that the unit radius becomes the half widths.
  return lathe(profile, centres, s.x / 2, s.z / 2);
}

ShapeMesh flat(Vec3 s) {
  ShapeMesh m;
  // An open sheet has no inside, so its back must not be culled; size.y plays no part.
  m.solid = false;
  float x = s.x / 2, z = s.z / 2;
  addFace(m, {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}}, {0, 1, 0});
  return m;
}

}  // namespace

const ShapeMesh& shapeMesh(engine::Shape shape, Vec3 size) {
  static std::mutex mutex;
  // Entries are not erased and a map's nodes do not move, so a returned reference stays good after
  // the lock is released.
  static std::map<std::tuple<int, int, int, int>, std::unique_ptr<ShapeMesh>> cache;
  // 1.234 becomes 123. NaN and infinity become 0, as lround has no defined result for them.
  auto q = [](float v) { return static_cast<int>(std::lround(std::isfinite(v) ? v * 100 : 0)); };
  auto key = std::make_tuple(static_cast<int>(shape), q(size.x), q(size.y), q(size.z));
  std::lock_guard<std::mutex> lock(mutex);
  auto& slot = cache[key];
  if (!slot) {
    // Built from the rounded key, not from size, so the mesh does not depend on which of several
    // nearly equal sizes was asked for first.
    Vec3 s{std::get<1>(key) / 100.0f, std::get<2>(key) / 100.0f, std::get<3>(key) / 100.0f};
    switch (shape) {
      case engine::Shape::Box: slot = std::make_unique<ShapeMesh>(box(s)); break;
      case engine::Shape::Sphere: slot = std::make_unique<ShapeMesh>(sphere(s)); break;
      case engine::Shape::Capsule: slot = std::make_unique<ShapeMesh>(capsule(s)); break;
      case engine::Shape::Plane:
      case engine::Shape::Quad: slot = std::make_unique<ShapeMesh>(flat(s)); break;
    }
  }
  return *slot;
}

}  // namespace app
