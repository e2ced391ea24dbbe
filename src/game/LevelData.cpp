/*
 * Finds the level with the most enemies by one scan over the table.
 */
#include "game/LevelData.h"

size_t LevelData::biggestLevel() const {
  size_t best = 0;
  // The strict comparison keeps the first maximum: enemy counts 3, 5, 5 give index 1.
  for (size_t i = 1; i < levels.size(); ++i)
    if (levels[i].enemies.size() > levels[best].enemies.size()) best = i;
  return best;
}
