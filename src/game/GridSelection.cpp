#include "game/GridSelection.h"

#include "engine/scene/GameObject.h"

int GridSelection::indexOf(const engine::Transform* cell) const {
  for (size_t i = 0; i < grids.size(); ++i)
    if (grids[i] == cell) return static_cast<int>(i);
  return -1;
}

void GridSelection::ReloadLevel() {
  if (gridRoot) gridRoot->setActive(true);
}

void GridSelection::StartFight() {
  if (gridRoot) gridRoot->setActive(false);
}
