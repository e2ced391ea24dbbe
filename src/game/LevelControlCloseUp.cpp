// LevelControl: the close-up of a new unit: the camera flies to it, holds, and flies home.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/LevelControl.h"
#include "units/Ally.h"
#include "units/UnitFigure.h"

using namespace engine;

Routine LevelControl::IEPanCamera(Ally* allyRaw, bool showNewLevel, int newLevel) {
  Ref<Ally> ally(allyRaw);
  if (start_ui) start_ui->setActive(false);
  ally->StartSpecialAppear();
  for (Ally* a : allies)
    if (a != ally.get()) a->gameObject()->setActive(false);
  if (camera) {
    float h = ally->evolution <= ::evolution::e7 ? 2.0f : 3.0f;
    // The camera keeps looking at the middle of the new unit's figure as drawn (grown to its
    // full size, scale 1) while it flies round to the front of it, so the close-up shows the
    // unit all the way, never the field behind it.
    const Vec3 feet = ally->transform().position();
    const float tall = unit_figure::figureHeight(ally->animalType, static_cast<int>(ally->evolution), false, 1.0f);
    auto lookAtUnit = [this, feet, tall] {
      if ((feet - camera->position()).sqrMagnitude() > 1e-4f) camera->setRotation(unit_figure::lookingAtFigure(camera->position(), feet, tall));
    };
    // A tap anywhere skips what is left of the close-up: the camera is home at once and the
    // popup follows. Without one the timing is the full flight, hold and return.
    bool skipped = false;
    auto tapped = [&skipped] { return skipped = skipped || Engine::instance().input().getMouseButtonDown(0); };
    TweenRef fly = tween::move(*camera, ally->transform().position() + Vec3{0, h, 4}, 2.0);
    while (fly.active() && !tapped()) {
      lookAtUnit();
      co_await next_frame();
    }
    if (!skipped) {
      lookAtUnit();
      const double holdEnd = Time::time() + 3.0;
      co_await until([&] { return tapped() || Time::time() + kTimeEpsilon >= holdEnd; });
    }
    if (!skipped) {
      tween::rotate(*camera, cam_euler, 1.0);
      TweenRef back = tween::move(*camera, cam_pos, 2.0);
      co_await until([&] { return tapped() || !back.active(); });
    }
    if (skipped) {
      tween::kill(*camera);
      camera->setPosition(cam_pos);
      camera->setEulerAngles(cam_euler);
    }
  }
  if (start_ui) start_ui->setActive(true);
  for (Ally* a : allies) a->gameObject()->setActive(true);
  if (ally) ally->EndSpecialAppear();
  if (showNewLevel && ally) model_->events.publish(level_events::NewTierShown{ally->animalType, newLevel - 1});
}
