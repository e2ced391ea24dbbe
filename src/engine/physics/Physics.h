#pragma once
// The 3-D physics world of one engine, stepped in the physics slot of the frame (after tweens):
//   1. integrate  non-kinematic bodies of active objects move by velocity x scaled frame time;
//                 frozen position axes stay (gravity only where useGravity is set)
//   2. find       contacts among enabled colliders of active objects that are not being
//                 destroyed: sort-and-sweep broad phase, then exact shape tests. Shapes count as
//                 touching up to kContactOffset (0.01) apart, so a pair pushed to exact contact
//                 stays in contact. A pair needs a rigid body on at least one side, and two
//                 colliders of the same body never touch.
//   3. separate   each overlapping solid pair with a movable body is pushed apart along the
//                 contact normal in one pass, shared by inverse mass per axis; kinematic bodies,
//                 bodiless colliders and frozen axes do not move. Velocities are left as they are.
//   4. report     pairs in ascending creation order of their colliders (lower one first), so runs
//                 repeat exactly: first frame OnCollisionEnter then OnCollisionStay; later frames
//                 OnCollisionStay; OnCollisionExit on the first frame the pair no longer touches
//                 or takes part (a collider disabled, an object deactivated or destroyed).
//                 Triggers report OnTriggerEnter/Stay/Exit the same way. Each side's hooks go to
//                 the enabled components of its collider's object and of its body's object when
//                 that is another one (a parent).
// Colliders and bodies register themselves when constructed; freed ones are dropped from the
// lists at the next step, and their pairs end with an exit to the side still alive (a trigger
// exit needs the other collider, so it is skipped when that one was freed at once).
// The step costs two list sweeps when there are no colliders or bodies.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Ray.h"
#include "engine/physics/Shapes.h"
#include "engine/scene/Layers.h"

namespace engine {

class Engine;
class Collider;
class Rigidbody;
class Physics2D;

class Physics {
 public:
  static constexpr float kContactOffset = 0.01f;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kAllLayers = ~0;
  // Every layer except "Ignore Raycast", the default mask of ray casts.
  static constexpr int kDefaultRaycastLayers = ~(1 << Layers::kIgnoreRaycast);

  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // Ray casts on the running engine's world, against the colliders' current positions (not
  // those of the last step). Triggers are hit too; a ray starting inside a collider does not hit
  // it. Ties in distance go to the collider created first. Without an engine nothing is hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers);
  // Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultRaycastLayers);

  bool raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers) const;
  std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     int layerMask = kDefaultRaycastLayers) const;

  Vec3 gravity{0, -9.81f, 0};

  // One physics step (the engine calls it every frame), then the 2-D world's.
  void step();

  size_t contactCount() const { return contacts_.size(); }
  Physics2D& world2D() { return *world2D_; }

  // Registration, from the constructors of colliders and bodies.
  void add(Collider* c);
  void add(Rigidbody* b);

 private:
  struct Entry {
    Collider* collider;
    Rigidbody* body;
    WorldShape shape;
    uint64_t order;
  };
  struct Touch {
    uint32_t a, b;  // entries, a created before b
    bool trigger;
    Manifold m;
  };
  struct Contact {
    uint64_t lo = 0, hi = 0;  // creation orders of the two colliders, lo < hi
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    bool trigger = false;
    Vec3 point, normal;  // normal from a toward b
  };
  enum class Phase { Enter, Stay, Exit };

  void step3D(float dt);
  void integrate(float dt);
  void gather();
  void separate();
  void report(const Contact& c, Phase phase, uint64_t epoch);
  void reportSide(const Contact& c, Phase phase, bool sideA, uint64_t epoch);

  Engine& engine_;
  std::vector<Ref<Collider>> colliders_;  // in creation order
  std::vector<Ref<Rigidbody>> bodies_;
  std::vector<Contact> contacts_;         // touching last step, sorted by (lo, hi)
  // Object::freedCount() when the lists were last swept, and when contacts_ was found.
  uint64_t sweptAt_ = ~uint64_t{0}, contactsFoundAt_ = ~uint64_t{0};
  std::unique_ptr<Physics2D> world2D_;

  // Scratch of one step, kept to avoid reallocating every frame.
  BroadPhase broad_;
  std::vector<Entry> entries_;
  std::vector<Aabb> boxes_;
  std::vector<std::pair<uint32_t, uint32_t>> candidates_;
  std::vector<uint32_t> pairStart_, pairFill_, pairOther_;  // candidate pairs bucketed by lower index
  std::vector<Touch> touches_;
  std::vector<Contact> before_;  // last step's pairs while this step's are reported
};

}  // namespace engine
