#pragma once
// Faceted stand-in meshes for the engine's shapes, in the shape's own space: a box, an ellipsoid
// (sphere) and a capsule of the given size, centred on the origin, with outward normals so that
// back faces can be culled; a plane and a quad lie flat in the XZ plane and are seen from both
// sides. Meshes are built once per shape and size and kept.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ShapeRenderer.h"

namespace app {

struct MeshFace {
  engine::Vec3 points[4];
  int count = 0;  // 3 or 4
  engine::Vec3 normal;
};

struct ShapeMesh {
  std::vector<MeshFace> faces;
  bool solid = true;  // closed and convex: back faces can be culled
};

// Shared, built on first use; valid for the process lifetime. Sizes are taken to 1/100.
const ShapeMesh& shapeMesh(engine::Shape shape, engine::Vec3 size);

}  // namespace app
