/*
 * Turns a camera's transform and lens settings into one frame's projection numbers, and gives no
 * view for a null camera or an empty output.
 */
#include "app/desktop/CameraView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

namespace app {

std::optional<CameraView> CameraView::of(const engine::Camera* camera, int width, int height) {
  if (!camera || width <= 0 || height <= 0) return std::nullopt;
  const engine::Transform& t = camera->transform();
  CameraView v;
  v.position = t.position();
  v.inverse = t.rotation().inverse();
  float fov = std::clamp(std::isfinite(camera->fieldOfView) ? camera->fieldOfView : 60.0f, 1.0f, 179.0f);
  // The clamp above keeps the tangent positive and finite. A height of 960 at 90 degrees gives 960
  // / (2 * 1) = 480.
  v.focal = static_cast<float>(height) / (2 * std::tan(fov * engine::kDeg2Rad / 2));
  v.width = static_cast<float>(width);
  v.height = static_cast<float>(height);
  v.nearZ = std::max(camera->nearClipPlane, 0.05f);
  if (std::isfinite(camera->lensShift.x) && std::isfinite(camera->lensShift.y)) v.lens = {camera->lensShift.x, camera->lensShift.y};
  return v;
}

}  // namespace app
