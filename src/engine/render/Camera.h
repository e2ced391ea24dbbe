#pragma once
// A perspective camera looking along its transform's forward (+Z), y up. Screen points are pixels
// with the origin at the top-left, as pointer input reports them.
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // Pixels the whole picture is moved by on the screen (the projection's centre off the screen's
  // middle), as a shifted lens frames a part of the view without turning the camera.
  Vec2 lensShift{0, 0};
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.45f, 0.7f, 0.95f, 1};

  // The first enabled camera on an active object tagged "MainCamera", else the first enabled camera.
  static Camera* main();

  float aspect() const;
  Ray ScreenPointToRay(Vec2 screen) const;
  // x, y in screen pixels; z the distance in front of the camera (negative: behind it).
  Vec3 WorldToScreenPoint(Vec3 world) const;
  // The point at `depth` in front of the camera under a screen pixel.
  Vec3 ScreenToWorldPoint(Vec2 screen, float depth) const;
};

}  // namespace engine
