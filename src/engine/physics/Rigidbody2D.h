#pragma once
// A 2-D body. The 2-D world only reports trigger overlap, so a body moves only when something
// moves its object; it marks which objects take part (a pair needs a body on one side).
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody2D : public Component {
 public:
  bool isKinematic = false;
};

}  // namespace engine
