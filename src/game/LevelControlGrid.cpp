// LevelControl: moving units between cells, merging, and the close-up of a new tier.
#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "foundation/ObjectPool.h"
#include "game/GridSelection.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "meta/NewLevelPopup.h"
#include "meta/UIController.h"
#include "platform/Haptics.h"
#include "units/Ally.h"
#include "units/UnitFigure.h"
#include "units/Tutorial.h"

using namespace engine;

// Changes only the saved team, not the unit itself. The entry is found by its old cell index; if
// none matches, no entry changes, but the team is still saved and the tutorial still told.
void LevelControl::MoveAllyToNewGrid(Transform* oldGrid, Transform* newGrid) {
  int from = grid ? grid->indexOf(oldGrid) : -1;
  auto& pos = currentTeam.positions;
  auto it = std::find_if(pos.begin(), pos.end(), [from](const team_position& p) { return p.index_pos == from; });
  if (it != pos.end()) it->index_pos = grid->indexOf(newGrid);
  SaveTeam();
  if (tutorial) tutorial->OnMoveAlly();
}

// Erases at most one entry and does not save, so the caller can remove several and call SaveTeam
// once.
void LevelControl::removeTeamEntryAt(int cellIndex) {
  auto& pos = currentTeam.positions;
  auto it = std::find_if(pos.begin(), pos.end(), [cellIndex](const team_position& p) { return p.index_pos == cellIndex; });
  if (it != pos.end()) pos.erase(it);
}

// Replaces two units by one of the next tier on a1's cell. The tier is read from a1 alone, so the
// caller must pass two units of the same tier and of kind `animalType`.
void LevelControl::Merge(Ally* a1, Ally* a2, animal_type animalType) {
  const ::evolution e = a1->evolution;
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->newlevel, 1);
  // One step is for the next tier and one for the 1-based level count: an evolution value of 0
  // gives a unit of value 1 and newLevel 2.
  const int newLevel = static_cast<int>(e) + 2;
  bool newTier = false;
  if (animalType == animal_type::human) {
    // The stored level only goes up here, so merging into a tier reached before leaves it alone
    // and brings no close-up.
    if (PrefData::human_level() < newLevel) {
      PrefData::set_human_level(newLevel);
      newTier = true;
    }
  } else if (PrefData::animal_level() < newLevel) {
    PrefData::set_animal_level(newLevel);
    newTier = true;
  }
  Transform* cell = a1->grid;
  // Cell and indices are read before the units go back to the pool, so the steps below do not
  // depend on the state of pooled units.
  int i1 = grid->indexOf(a1->grid), i2 = grid->indexOf(a2->grid);
  for (Ally* a : {a1, a2}) {
    auto it = std::find(allies.begin(), allies.end(), a);
    if (it != allies.end()) allies.erase(it);
    ObjectPool::instance->Return(a->gameObject(), true);
  }
  // Entries are matched by cell index, so they go before the result is spawned on the same cell;
  // afterwards the search could hit an entry of the new unit.
  removeTeamEntryAt(i1);
  removeTeamEntryAt(i2);
  SaveTeam();
  Ally* result = SpawnAlly(cell, static_cast<::evolution>(static_cast<int>(e) + 1), animalType, true, false);
  if (newTier && result) {
    startRoutine(IEPanCamera(result, true, newLevel));
    if (UIController::instace) UIController::instace->ShowNewSummonTag();
  }
  UpdatePrice();
  if (tutorial) tutorial->OnMerge();
  platform::Haptics::Vibrate(100);
}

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
  if (showNewLevel && UIController::instace && UIController::instace->newLevelPopup && ally)
    UIController::instace->newLevelPopup->Show(std::vector<int>{ally->animalType == animal_type::human ? 1 : 0, newLevel - 1});
}
