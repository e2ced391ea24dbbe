/*
 * Works out how many screen pixels one canvas unit covers, from the window size and the scaler
 * beside the canvas, or 1 without a scaler.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

float CanvasScaler::scaleFor(int w, int h) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
  if (screenMatchMode == ScreenMatchMode::Expand)
    return std::min(static_cast<float>(w) / referenceResolution.x, static_cast<float>(h) / referenceResolution.y);
  // Blending in log2 lets opposite ratios cancel: width at 2x and height at 0.5x give 1 and -1, so
  // a match of 0.5 yields 1, not 1.25.
  float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
  float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
  return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

float Canvas::scaleFactor() const {
  auto* scaler = getComponent<CanvasScaler>();
  if (!scaler) return 1;
  return scaler->scaleFor(Engine::instance().screenWidth(), Engine::instance().screenHeight());
}

}  // namespace engine
