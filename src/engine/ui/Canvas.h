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
  // MatchWidthOrHeight blends the two axes' scales by matchWidthOrHeight; Expand takes the
  // smaller one, so the whole reference layout is on screen at any aspect (the canvas is then
  // larger than the reference along the other axis: anchored edges move out, the centre stays).
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height (logarithmic blend)
  float scaleFor(int screenWidth, int screenHeight) const;
};

}  // namespace engine
