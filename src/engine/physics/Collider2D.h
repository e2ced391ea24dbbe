#pragma once
// Base of the 2-D colliders, used for trigger overlap of UI-space objects (the zones of a reward
// bar and the arrow sweeping over them). The position is the object's pivot in canvas units
// when it has a RectTransform under a canvas, otherwise its world position's x and y; `offset`
// and the sizes are scaled by the object's scale in that space. Both sides of a pair should live
// in the same space.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody2D;

struct Shape2D {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vec2 center;
  Vec2 half;         // boxes
  float radius = 0;  // circles
  bool finite() const;
};

// True when the two shapes overlap or touch.
bool overlap2D(const Shape2D& a, const Shape2D& b);

class Collider2D : public Component {
 public:
  Collider2D();

  bool isTrigger = false;
  Vec2 offset;

  // The 2-D body on this object or the nearest parent that has one.
  Rigidbody2D* attachedRigidbody() const;
  virtual Shape2D worldShape() const = 0;

 protected:
  // Position of the object and its scale, in the space described above.
  void placement(Vec2& position, Vec2& scale) const;
};

}  // namespace engine
