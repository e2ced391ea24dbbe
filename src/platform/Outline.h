#pragma once
// Highlight drawn around the model of this object and its children while the component is
// enabled (game code switches it with setEnabled). The desktop renderer draws it; headless runs
// keep the state only.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace platform {

class Outline : public engine::Component {
 public:
  engine::Color color{1.0f, 0.85f, 0.2f, 1.0f};
  float width = 4.0f;  // screen pixels
};

}  // namespace platform
