#pragma once
// The level table: row i is level index i, shown to the player as level i + 1. Designers' data,
// checked when it is loaded (scenes/GameContent): every level has 1 to slot-count enemies and every
// enemy's tier has a template and a unit-table row, so the level controller indexes it unchecked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/GameTypes.h"

// One enemy of a level. The members carry the names of their types, hence the qualified types.
struct enemy_data {
  ::animal_type animal_type = ::animal_type::animal;
  ::evolution evolution = ::evolution::e1;
};

struct level {
  std::string name;  // designer's label; the game never shows it
  int32_t gem = 0;   // gems paid for winning this level
  std::vector<enemy_data> enemies;  // in spawn order: enemy i takes spawn slot i
};

struct LevelData {
  std::vector<level> levels;

  // Index of the level with the most enemies (the earliest of equals); 0 for an empty table.
  size_t biggestLevel() const;
};
