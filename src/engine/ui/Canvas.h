#pragma once
// The root of a UI tree. Its rectangle is the screen divided by the scale factor of its
// CanvasScaler, so layouts are authored at a reference resolution and fit any window.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // higher draws on top and is hit first
  float scaleFactor() const;  // screen pixels per canvas unit
};

class CanvasScaler : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height (logarithmic blend)
  float scaleFor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
