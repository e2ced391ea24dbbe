/*
 * Checks which colliders a ray reports, at what distance and in what order. The fixture lines up
 * shapes along +z that differ in layer, trigger flag and active state; the tests cast rays from
 * the origin or beside the row and compare names, points and normals.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "PhysicsProbe.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;

class RaycastTest : public EngineTest {
 protected:
  // Along +z: a box at 2 (layer 8), a sphere at 4 (trigger), a box at 6, an inactive box at 1,
  // a disabled one at 1.5, and a sphere around the origin that the ray starts inside.
  RaycastTest() {
    box("near", {0, 0, 2}, {1, 1, 1}, Body::None)->setLayer(8);
    sphere("mid", {0, 0, 4}, 0.5f, Body::Kinematic)->getComponent<Collider>()->isTrigger = true;
    box("far", {0, 0, 6}, {1, 1, 1}, Body::None);
    box("inactive", {0, 0, 1}, {0.2f, 0.2f, 0.2f}, Body::None)->setActive(false);
    box("disabled", {0, 0, 1.5f}, {0.2f, 0.2f, 0.2f}, Body::None)->getComponent<Collider>()->setEnabled(false);
    sphere("around", {0, 0, 0}, 0.3f, Body::None);
  }
  static std::string nameOf(const RaycastHit& h) { return h.collider ? h.collider->name() : "none"; }
};

TEST_F(RaycastTest, NearestHitHonoursMaskAndDistance) {
  struct Case {
    float maxDistance;
    int mask;
    const char* expected;
    float distance;
  };
  // A unit box centred at 2 has its near face at 1.5, and the sphere of radius 0.5 at 4 begins at
  // 3.5. With layer 8 masked out, a limit of 3.0 therefore ends before the sphere and nothing is
  // hit.
  const Case cases[] = {
      {Physics::kInfinity, Physics::kDefaultRaycastLayers, "near", 1.5f},
      {Physics::kInfinity, ~Layers::mask(8), "mid", 3.5f},  // triggers are hit too
      {3.0f, ~Layers::mask(8), "none", 0},
      {Physics::kInfinity, Layers::mask(8), "near", 1.5f},
      {Physics::kInfinity, 0, "none", 0},
  };
  // Distances still come out in world units: 1.5 to the first box, not 0.75 multiples of the
  // direction.
  Ray ray{{0, 0, 0}, {0, 0, 2}};  // direction need not be unit length
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast(ray, hit, c.maxDistance, c.mask);
    EXPECT_EQ(got ? nameOf(hit) : "none", c.expected) << "mask " << c.mask << " max " << c.maxDistance;
    if (got) {
      EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
      EXPECT_TRUE(approx(hit.point, {0, 0, c.distance}));
      EXPECT_EQ(hit.transform, &hit.collider->transform());
    }
  }
}

TEST_F(RaycastTest, AllHitsComeNearestFirstAndMissesAreClean) {
  auto hits = Physics::RaycastAll(Ray{{0, 0, 0}, {0, 0, 1}});
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(nameOf(h));
  // The sphere around the origin is absent because the ray starts inside it.
  EXPECT_EQ(names, (std::vector<std::string>{"near", "mid", "far"}));
  EXPECT_TRUE(approx(hits[1].normal, {0, 0, -1}));

  RaycastHit hit;
  // Leaving that sphere from within does not count as a hit either.
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, -1}}, hit));
  EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 0}}, hit)) << "zero direction";
  EXPECT_FALSE(Physics::Raycast(Ray{{5, 0, 0}, {0, 0, 1}}, hit));
}
