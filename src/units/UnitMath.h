#pragma once
// Shared by allies, enemies and projectiles: facing a target and the nearest-opponent scan.
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"
#include "units/PositionCache.h"

namespace units {

// Body's world rotation := Euler (0, atan2(dx, dz) in degrees, 0); y is ignored.
inline void FaceTo(engine::Transform* body, engine::Vec3 from, engine::Vec3 to) {
  if (!body) return;
  float theta = std::atan2(to.x - from.x, to.z - from.z) * 57.29578f;
  body->setEulerAngles({0, theta, 0});
}

// First strictly nearer living opponent in registry order, starting from 100000; none -> nullptr.
template <class T>
T* Nearest(const std::vector<T*>& registry, engine::Vec3 from) {
  return PositionCache<T>::of().nearest(registry, from);
}

}  // namespace units
