#pragma once
// A circle about the object's position + offset; its radius scales with the larger axis.
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  Shape2D worldShape() const override;
};

}  // namespace engine
