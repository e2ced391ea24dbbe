#pragma once
// Keeps the stage framed in any window shape: in a screen narrower than the portrait the scene is
// laid out for, the camera's vertical field of view widens so that the horizontal view (the
// grid's outer columns) stays; wider screens keep the vertical view and see more land beside.
// In battle the view is then framed clear of the HUD's buttons (BattleFraming), blended in as the
// camera flies to the battle view.
#include "engine/scene/Component.h"
#include "engine/core/Math.h"

class CameraFit : public engine::Component {
 public:
  float fieldOfView = 70;            // vertical, degrees, at the design aspect and wider
  float designAspect = 9.0f / 16.0f;  // width over height

  void Awake() override { fit(); }
  void Update() override { fit(); }
  // The vertical field of view for a screen of this aspect (pure, for tests).
  static float fovFor(float fieldOfView, float designAspect, float aspect);

 private:
  void fit();
  bool framing_ = false;
  float startDistance_ = 0;  // from the camera to the battle view when the battle began
  float top_ = 0;            // the tallest figure seen in this battle
};
