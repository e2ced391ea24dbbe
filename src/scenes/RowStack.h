#pragma once
// Lays the active children of its object out top-down, `spacing` apart from `top`, every frame
// after the updates, so rows hidden by a popup leave no gaps. With more than one column the
// children fill each line left to right, `columnSpacing` apart and centred on x 0.
#include "engine/scene/Component.h"

class RowStack : public engine::Component {
 public:
  float top = 0;
  float spacing = 60;
  int columns = 1;
  float columnSpacing = 0;
  void LateUpdate() override;
  // The same layout at once (before the first frame of an opening).
  void layout();
};
