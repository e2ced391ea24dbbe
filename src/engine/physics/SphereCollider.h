#pragma once
// A sphere about the object's position + center. Its world radius is radius times the largest
// absolute axis of the object's world scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  WorldShape worldShape() const override;
};

}  // namespace engine
