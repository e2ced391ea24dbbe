#pragma once
// Frames the battle between the HUD's buttons: the camera keeps its place and direction, and a
// narrower or wider field of view with a lens shift fits the battle's screen box (every grid cell
// and enemy slot with the tallest figure standing on it) into the largest part of the screen that
// no HUD button covers. World positions and physics are untouched; only the picture moves.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}

namespace battle_framing {

struct Frame {
  float zoom = 1;       // the picture's scale about the screen's middle (<= 1)
  engine::Vec2 shift;   // then moved by this many pixels
};

// The largest rectangle of the screen (w x h), centred across it, that overlaps none of
// `obstacles`, judged by how large content of `aspect` (width over height) fits in it.
engine::Rect clearArea(float w, float h, const std::vector<engine::Rect>& obstacles, float aspect);
// The zoom and shift that put `content` (screen pixels at zoom 1) inside `area`, centred.
Frame fit(const engine::Rect& content, const engine::Rect& area, float w, float h);
// The screen rectangles of the HUD's active buttons outside popups (those cover the battle anyway).
std::vector<engine::Rect> hudButtons();
// Sets the camera's field of view (from `baseFov`, that of the unframed view) and lens shift for
// the battle, blended in by `weight` (0: the unframed view): the battle is every point of
// `ground` with a figure `top` tall standing on it, `margin` round it.
void apply(engine::Camera& cam, float baseFov, float weight, const std::vector<engine::Vec3>& ground, float top, float margin);

}  // namespace battle_framing
