#pragma once
// An axis-aligned rectangle of `size` about the object's position + offset.
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  Shape2D worldShape() const override;
};

}  // namespace engine
