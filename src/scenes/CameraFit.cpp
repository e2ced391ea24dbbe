/*
 * Widens the camera's vertical angle in narrow windows and, once a battle runs, passes on the
 * figures and ground that must stay visible. Awake and Update both go through fit, which turns the
 * camera's remaining distance to the battle view into a blend weight. The start distance and the
 * tallest figure carry over between frames and start afresh with the next battle.
 */
#include "scenes/CameraFit.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/Level.h"
#include "game/LevelControl.h"
#include "game/GridSelection.h"
#include "scenes/BattleFraming.h"
#include "units/Ally.h"
#include "units/Enemy.h"
#include "units/UnitFigure.h"

using namespace engine;

float CameraFit::fovFor(float fov, float designAspect, float aspect) {
  // Written as a negated test so that a NaN aspect, like zero or a negative one, returns the angle
  // unchanged and never reaches the division.
  if (!(aspect > 0) || aspect >= designAspect) return fov;
  // With 70 degrees at 9:16 this is about 0.394; an aspect of 0.45 then gives about 82 degrees.
  float halfWidth = std::tan(fov * kDeg2Rad / 2) * designAspect;  // the horizontal view to keep
  return std::fmin(2 * std::atan(halfWidth / aspect) / kDeg2Rad, 150.0f);
}

void CameraFit::fit() {
  auto* cam = getComponent<Camera>();
  if (!cam) return;
  const float base = fovFor(fieldOfView, designAspect, cam->aspect());
  LevelControl* lc = LevelControl::instance;
  if (!lc || !lc->battle_started || !lc->grid || !lc->levelobj) {
    framing_ = false;
    battle_framing::apply(*cam, base, 0, {}, 0, 0);
    return;
  }
  const float distance = Vec3::distance(cam->transform().position(), LevelControl::kBattleCameraPosition);
  if (!framing_) {
    framing_ = true;
    startDistance_ = distance;
    top_ = 0;
  }
  // The figures' height: the tallest of the battle, so the frame does not creep as units fall.
  auto tallest = [&](const auto& units) {
    for (const auto* u : units)
      if (u && !u->dead)
        if (std::optional<unit_figure::Figure> f = unit_figure::of(*u)) top_ = std::max(top_, f->tall);
  };
  tallest(lc->allies);
  tallest(lc->enemies);
  std::vector<Vec3> ground;
  for (const Transform* c : lc->grid->grids) ground.push_back(c->position());
  for (const Transform* s : lc->levelobj->slots) ground.push_back(s->position());
  // Runs from 0 at the start to 1 on arrival: 10 units away at first and 2.5 now gives 0.75. A
  // start practically at the goal counts as arrived, which also avoids dividing by zero.
  const float weight = startDistance_ > 1e-3f ? 1 - distance / startDistance_ : 1.0f;
  // The health bar stands just above the head.
  battle_framing::apply(*cam, base, weight, ground, top_ + 0.5f, 1.0f);
}
