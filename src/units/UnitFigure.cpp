/*
 * Turns a unit's kind, scale and feet position into a square on the screen, which allyAt then
 * tests against the pointer for each eligible ally.
 */
#include "units/UnitFigure.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/LevelControl.h"
#include "units/Ally.h"

using namespace engine;

namespace unit_figure {

float height(::animal_type kind, float scale) { return kHeight * std::fabs(scale) * (kind == ::animal_type::human ? 1.05f : 1.0f); }

std::optional<Rect> screenRect(const Camera& cam, Vec3 feet, float h, float* depth) {
  Vec3 p = cam.WorldToScreenPoint(feet);
  // This also keeps p.z away from zero before the division below.
  if (p.z < cam.nearClipPlane) return std::nullopt;
  float t = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  // The view is 2 * t * z world units high at depth z. With a 60 degree field of view at depth 10
  // that is about 11.55, so a 1.9 figure on a 1920 pixel screen is about 316 pixels.
  float pixels = h * static_cast<float>(Engine::instance().screenHeight()) / (2 * t * p.z);
  if (depth) *depth = p.z;
  return Rect{p.x - pixels / 2, p.y - pixels, pixels, pixels};
}

Ally* allyAt(Vec2 screen) {
  LevelControl* lc = LevelControl::instance;
  Camera* cam = Camera::main();
  if (!lc || !cam) return nullptr;
  Ally* best = nullptr;
  float bestDepth = 0;
  for (Ally* a : lc->allies) {
    if (!a || a->dead || !a->gameObject()->activeInHierarchy()) continue;
    float depth = 0;
    auto r = screenRect(*cam, a->transform().position(), height(a->animalType, a->transform().lossyScale().y), &depth);
    if (!r) continue;
    float inset = r->w * 0.12f;
    bool inside = screen.x >= r->x + inset && screen.x <= r->x + r->w - inset && screen.y >= r->y + r->h * 0.08f &&
                  screen.y <= r->y + r->h;
    // The strict comparison leaves the earlier ally in the list selected at equal depth.
    if (inside && (!best || depth < bestDepth)) {
      best = a;
      bestDepth = depth;
    }
  }
  return best;
}

}  // namespace unit_figure
