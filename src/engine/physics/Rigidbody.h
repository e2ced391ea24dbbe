#pragma once
// A rigid body: the physics step moves a non-kinematic body by velocity x scaled frame time and
// pushes it out of solid colliders it overlaps. Frozen position axes are never moved by physics
// (game code may still set the position). The step never rotates a body, so the rotation flags
// only record what was asked. Gravity is off by default: units walk and projectiles steer by
// their own code. A body acts while its object is active (it has no enabled switch of its own).
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & 126u);
}
// True when every flag of `f` is set in `c`.
constexpr bool hasFlags(RigidbodyConstraints c, RigidbodyConstraints f) { return (c & f) == f; }

class Rigidbody : public Component {
 public:
  Rigidbody();

  Vec3 velocity;
  bool isKinematic = false;
  bool useGravity = false;
  float mass = 1;  // shares of a push-apart; values below 1e-6 count as 1e-6
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  // Position axes (x, y, z) that physics may move: false when frozen, all false when kinematic.
  bool movable(int axis) const;
};

}  // namespace engine
