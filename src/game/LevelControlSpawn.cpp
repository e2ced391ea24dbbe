// LevelControl: putting units on the grid cells and taking them off again.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "foundation/ObjectPool.h"
#include "game/AnimalLevelData.h"
#include "game/GridSelection.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "units/Ally.h"

using namespace engine;

void LevelControl::SaveTeam() { model_->StoreTeam(); }

// Takes a unit from the pool of its kind and tier, places it on the cell and announces it. Returns
// null when the cell, the template, the clone or its Ally component is missing; the team and the
// spawn counts are then unchanged.
Ally* LevelControl::SpawnAlly(Transform* cell, ::evolution evo, animal_type type, bool addToCached, bool startAtk, bool) {
  auto& pools = type == animal_type::human ? ally_humans_pool : ally_animals_pool;
  size_t tier = static_cast<size_t>(evo);
  // A negative tier turns into a huge size_t, so this one comparison rejects it too.
  if (!cell || tier >= pools.size()) {
    Log::error("SpawnAlly: no template for tier " + std::to_string(tier + 1));
    return nullptr;
  }
  GameObject* clone = ObjectPool::instance->Get(pools[tier]);
  if (!clone) return nullptr;
  clone->setActive(true);
  clone->transform().setPosition(cell->position());
  clone->transform().setRotation(Quat::identity());
  Ally* ally = clone->getComponent<Ally>();
  if (!ally) return nullptr;
  ally->model = model_.get();
  ally->SetData(animal_level_data->getData(type, evo), false, addToCached);
  ally->grid = cell;
  if (startAtk) ally->StartAttack();
  const int index = grid ? grid->indexOf(cell) : -1;
  if (addToCached) {
    // The count feeds the square term of UpdatePrice: going from 4 to 5 raises it from 320 to 500.
    // Merge also passes addToCached as true, so a merged unit counts as well.
    model_->AddToTeam(type, evo, index);
    if (type == animal_type::human)
      PrefData::set_human_spawn_count(PrefData::human_spawn_count() + 1);
    else
      PrefData::set_animal_spawn_count(PrefData::animal_spawn_count() + 1);
  }
  model_->AnnouncePlaced(ally, index, addToCached);
  return ally;
}

// Returns the cells no living ally stands on, in grid order. Fallen allies do not hold their cells
// here, unlike in AddAllyInBattle. Without a grid the list is empty, which callers treat as a full
// grid.
std::vector<Transform*> LevelControl::GetGridAvailable() const {
  std::vector<Transform*> out;
  if (!grid) return out;
  for (Transform* cell : grid->grids) {
    bool used = std::any_of(allies.begin(), allies.end(), [cell](Ally* a) { return a->grid == cell; });
    if (!used) out.push_back(cell);
  }
  return out;
}
