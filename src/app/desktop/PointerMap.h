#pragma once
// Window coordinates to the engine's screen pixels. SDL reports the mouse in window points and
// touches as fractions of the window; the engine's screen is the renderer's output in pixels,
// which differs from the window size on high-density displays.
#include "engine/core/Math.h"

namespace app {

struct PointerMap {
  int windowW = 1, windowH = 1;  // points
  int outputW = 1, outputH = 1;  // pixels: the engine's screen size

  engine::Vec2 fromWindow(float x, float y) const {
    return {x * static_cast<float>(outputW) / static_cast<float>(windowW > 0 ? windowW : 1),
            y * static_cast<float>(outputH) / static_cast<float>(windowH > 0 ? windowH : 1)};
  }
  engine::Vec2 fromTouch(float fx, float fy) const {
    return {fx * static_cast<float>(outputW), fy * static_cast<float>(outputH)};
  }
};

}  // namespace app
