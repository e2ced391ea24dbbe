#pragma once
// Scene animation of a UI element: sweeps its anchored x back and forth between two values, on
// real time, while it is enabled (the arrow of the result popup's multiplier bar).
#include "engine/scene/Component.h"

namespace scenes {

class SweepMotion : public engine::Component {
 public:
  float from = -300, to = 300;
  double duration = 1.2;  // one way
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace scenes
