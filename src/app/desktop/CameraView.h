#pragma once
// The game camera's projection for one frame, the same as Camera::WorldToScreenPoint: view space
// has x right, y up and z the distance in front of the camera; pixels have the origin top-left.
#include <SDL.h>

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace app {

struct CameraView {
  engine::Vec3 position;
  engine::Quat inverse;  // world to view rotation
  float focal = 1;       // pixels per unit at distance 1
  float width = 0, height = 0;
  float nearZ = 0.3f;
  SDL_FPoint shift{0, 0};  // pixels the picture is moved by (a shake)
  SDL_FPoint lens{0, 0};   // and by the camera's lens shift

  static std::optional<CameraView> of(const engine::Camera* camera, int width, int height);
  engine::Vec3 toView(engine::Vec3 world) const { return inverse * (world - position); }
  SDL_FPoint project(engine::Vec3 view) const {
    return {shift.x + lens.x + width / 2 + view.x * focal / view.z, shift.y + lens.y + height / 2 - view.y * focal / view.z};
  }
  float pixelsPerUnit(float z) const { return focal / z; }
};

}  // namespace app
