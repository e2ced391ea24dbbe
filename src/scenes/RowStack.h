#pragma once
// Lays the active children of its object out top-down, `spacing` apart from `top`, every frame
// after the updates, so rows hidden by a popup leave no gaps.
#include "engine/scene/Component.h"

class RowStack : public engine::Component {
 public:
  float top = 0;
  float spacing = 60;
  void LateUpdate() override;
  // The same layout at once (before the first frame of an opening).
  void layout();
};
