#pragma once
// The figure a unit is drawn as: a camera-facing picture standing on the unit's feet, as tall as
// its tier's scale makes it. The pointer picks allies by that figure (what the player sees), the
// front-most one where figures overlap; the desktop front end draws them with the same sizes.
#include <optional>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
class Ally;

namespace unit_figure {

inline constexpr float kHeight = 1.9f;  // world units at scale 1

float height(::animal_type kind, float scale);
// The screen rectangle (pixels, y down) of a figure of `height` standing at `feet`, or nothing
// when the feet are behind the camera. `depth` receives the feet's distance in front of it.
std::optional<engine::Rect> screenRect(const engine::Camera& cam, engine::Vec3 feet, float height, float* depth = nullptr);
// The living ally whose figure holds the screen point, the nearest to the camera; null if none.
// Figures are taken a little narrower than their rectangle (the pictures' empty corners).
Ally* allyAt(engine::Vec2 screen);

}  // namespace unit_figure
