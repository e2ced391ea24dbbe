#pragma once
// A box of `size` about the object's position + center, scaled by the object's world scale and
// kept axis-aligned in world space: the object's rotation turns `center` but not the box.
// Units and zones of this game stand upright on a flat stage, so that is all they need.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size = Vec3::one();
  WorldShape worldShape() const override;
};

}  // namespace engine
