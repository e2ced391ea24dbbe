/*
 * Sets the sibling Camera's field of view from its current aspect, and does nothing without one.
 */
#include "scenes/CameraFit.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

using namespace engine;

float CameraFit::fovFor(float fov, float designAspect, float aspect) {
  // Negated so that a NaN aspect also returns here, before the division.
  if (!(aspect > 0) || aspect >= designAspect) return fov;
  float halfWidth = std::tan(fov * kDeg2Rad / 2) * designAspect;  // the horizontal view to keep
  return std::fmin(2 * std::atan(halfWidth / aspect) / kDeg2Rad, 150.0f);
}

void CameraFit::fit() {
  if (auto* cam = getComponent<Camera>()) cam->fieldOfView = fovFor(fieldOfView, designAspect, cam->aspect());
}
