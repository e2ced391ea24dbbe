#pragma once
// Shared by allies, enemies and projectiles: facing a target and the nearest-opponent scan.
#include <cmath>
#include <vector>

#include "engine/scene/GameObject.h"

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
  T* best = nullptr;
  float bestDistance = 100000.0f;
  // The square root is monotonic: a squared distance above the best one's square can never give a
  // strictly smaller distance, so only the others take the root. Same picks as comparing distances.
  float bestSquare = 1e10f;  // 100000 squared, exact in float
  for (size_t i = 0; i < registry.size(); ++i) {
    T* u = registry[i];
    if (!u || u->dead) continue;
    float square = (from - u->transform().position()).sqrMagnitude();
    if (square > bestSquare) continue;
    float d = std::sqrt(square);
    if (bestDistance > d) {
      bestDistance = d;
      bestSquare = square;
      best = u;
    }
  }
  return best;
}

}  // namespace units
