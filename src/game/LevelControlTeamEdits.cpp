// LevelControl: what the player does to the team on the grid: moving a unit, merging two, deleting one.
#include <algorithm>

#include "engine/scene/GameObject.h"
#include "foundation/ObjectPool.h"
#include "game/GridSelection.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "platform/Haptics.h"
#include "units/Ally.h"
#include "units/Tutorial.h"

using namespace engine;

void LevelControl::MoveAllyToNewGrid(Transform* oldGrid, Transform* newGrid) {
  // The model announces the move; the tutorial's lesson ends on it (see the constructor).
  model_->MoveInTeam(grid ? grid->indexOf(oldGrid) : -1, grid ? grid->indexOf(newGrid) : -1);
}

void LevelControl::RemoveAlly(Ally* a1) {
  // Only a unit on the grid can be deleted: one that has left it (merged, or already deleted) is in
  // its pool, and giving it back a second time would hand the same object out twice.
  if (!a1 || std::find(allies.begin(), allies.end(), a1) == allies.end()) return;
  model_->RemoveFromTeam(grid ? grid->indexOf(a1->grid) : -1);
  model_->StoreTeam();
  model_->LeaveGrid(a1);
  if (ObjectPool::instance) ObjectPool::instance->Return(a1->gameObject(), true);
  platform::Haptics::Vibrate(100);
  UpdateButtonBuy();
}

void LevelControl::Merge(Ally* a1, Ally* a2, animal_type animalType) {
  const ::evolution e = a1->evolution;
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->newlevel, 1);
  const int newLevel = static_cast<int>(e) + 2;
  bool newTier = false;
  if (animalType == animal_type::human) {
    if (PrefData::human_level() < newLevel) {
      PrefData::set_human_level(newLevel);
      newTier = true;
    }
  } else if (PrefData::animal_level() < newLevel) {
    PrefData::set_animal_level(newLevel);
    newTier = true;
  }
  Transform* cell = a1->grid;
  int i1 = grid->indexOf(a1->grid), i2 = grid->indexOf(a2->grid);
  for (Ally* a : {a1, a2}) {
    model_->LeaveGrid(a);
    ObjectPool::instance->Return(a->gameObject(), true);
  }
  model_->RemoveFromTeam(i1);
  model_->RemoveFromTeam(i2);
  model_->StoreTeam();
  Ally* result = SpawnAlly(cell, static_cast<::evolution>(static_cast<int>(e) + 1), animalType, true, false);
  if (newTier && result) startRoutine(IEPanCamera(result, true, newLevel));
  if (result) model_->AnnounceMerged(result, i1, newTier);  // a new best tier shows the summon badge
  UpdatePrice();
  if (tutorial) tutorial->OnMerge();
  platform::Haptics::Vibrate(100);
}
