#pragma once
// The unit table: per kind, one row per tier (row i is `evolution` i). The same stats serve allies
// and enemies. Loaded and checked by scenes/GameContent, which insists on all 15 rows of each kind.
#include <cstdint>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/UnitStats.h"

// One tier of one kind.
struct dic_item {
  std::string name;      // shown in the collection and summon screens
  int32_t damage = 0;    // per blow or projectile
  int32_t hp = 0;        // maximum hit points
  int32_t cost_gem = 0;  // gem price on the summon screen
};

struct AnimalLevelData {
  // Every unit attacks once per 4/3 s and walks 3 units per second; only hp and damage vary.
  static constexpr float kAttackDur = 1.3333334f;
  static constexpr float kMoveSpeed = 3.0f;

  std::vector<dic_item> human_levels;
  std::vector<dic_item> animal_levels;

  const std::vector<dic_item>& levelsOf(::animal_type animalType) const;

  // (hp, damage, 1.3333334, 3.0) from row `evolution` of the kind's list. A row that does not exist
  // (checked content has all 15) gives the default stats with an error line instead of a bad read.
  UnitStats getData(::animal_type animalType, ::evolution evolution) const;
};
