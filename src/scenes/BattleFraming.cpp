#include "scenes/BattleFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/Popup.h"

using namespace engine;

namespace battle_framing {
namespace {

bool overlaps(const Rect& a, const Rect& b) { return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h; }

}  // namespace

Rect clearArea(float w, float h, const std::vector<Rect>& obstacles, float aspect) {
  // The rectangle is centred across the screen (the HUD stands symmetric about the middle, and so
  // does the battle). Its sides lie on a screen edge or an obstacle's edge, mirrored across the
  // middle for left and right: try them all (a HUD has a handful of buttons).
  std::vector<float> xs{0}, ys{0, h};
  for (const Rect& r : obstacles) {
    for (float x : {r.x, r.x + r.w}) xs.push_back(std::clamp(std::min(x, w - x), 0.0f, w / 2));
    ys.push_back(std::clamp(r.y, 0.0f, h));
    ys.push_back(std::clamp(r.y + r.h, 0.0f, h));
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  Rect best{0, 0, w, h};
  float bestSize = -1;
  for (float x : xs) {
    if (w - 2 * x <= 0) continue;
    for (size_t c = 0; c < ys.size(); ++c)
      for (size_t d = c + 1; d < ys.size(); ++d) {
        Rect r{x, ys[c], w - 2 * x, ys[d] - ys[c]};
        // How tall content of the aspect can stand in it.
        float size = std::min(r.h, aspect > 0 ? r.w / aspect : r.w);
        if (size <= bestSize) continue;
        if (std::any_of(obstacles.begin(), obstacles.end(), [&](const Rect& o) { return overlaps(r, o); })) continue;
        best = r;
        bestSize = size;
      }
  }
  return best;
}

Frame fit(const Rect& content, const Rect& area, float w, float h) {
  Frame f;
  if (!(content.w > 0) || !(content.h > 0) || !(area.w > 0) || !(area.h > 0)) return f;
  f.zoom = std::clamp(std::min(area.w / content.w, area.h / content.h), 0.3f, 1.0f);
  const Vec2 mid{w / 2, h / 2}, c = content.center(), want = area.center();
  f.shift = {want.x - (mid.x + f.zoom * (c.x - mid.x)), want.y - (mid.y + f.zoom * (c.y - mid.y))};
  return f;
}

std::vector<Rect> hudButtons() {
  std::vector<Rect> out;
  const Engine& e = Engine::instance();
  const float screen = static_cast<float>(e.screenWidth()) * static_cast<float>(e.screenHeight());
  for (Button* b : GameObject::findObjectsOfType<Button>()) {
    if (!b->isActiveAndEnabled() || b->gameObject()->getComponentInParent<Popup>()) continue;
    const auto* rt = b->gameObject()->getComponent<RectTransform>();
    if (!rt) continue;
    Rect r = rt->screenRect();
    // A full-screen catcher (a dimming overlay) is no button beside the battle.
    if (r.w > 0 && r.h > 0 && r.w * r.h < screen / 4) out.push_back(r);
  }
  return out;
}

void apply(Camera& cam, float baseFov, float weight, const std::vector<Vec3>& ground, float top, float margin) {
  cam.fieldOfView = baseFov;
  cam.lensShift = {0, 0};
  if (!(weight > 0) || ground.empty()) return;
  const Engine& e = Engine::instance();
  const float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
  // The battle's box on the unframed screen.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vec3& g : ground)
    for (Vec3 p : {g + Vec3{-margin, 0, -margin}, g + Vec3{margin, 0, -margin}, g + Vec3{-margin, 0, margin}, g + Vec3{margin, 0, margin},
                   g + Vec3{-margin, top, 0}, g + Vec3{margin, top, 0}}) {
      Vec3 s = cam.WorldToScreenPoint(p);
      if (s.z < cam.nearClipPlane) return;  // part of it behind the camera: leave the view alone
      x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
    }
  const Rect content{x0, y0, x1 - x0, y1 - y0};
  std::vector<Rect> buttons = hudButtons();
  for (Rect& r : buttons) r = {r.x - 4, r.y - 4, r.w + 8, r.h + 8};
  const Frame f = fit(content, clearArea(w, h, buttons, content.w / std::max(content.h, 1.0f)), w, h);
  const float t = std::clamp(weight, 0.0f, 1.0f);
  const float zoom = 1 + (f.zoom - 1) * t;
  cam.fieldOfView = std::clamp(2 * std::atan(std::tan(baseFov * kDeg2Rad / 2) / zoom) / kDeg2Rad, 1.0f, 170.0f);
  cam.lensShift = {f.shift.x * t, f.shift.y * t};
}

}  // namespace battle_framing
