#pragma once
// The 15 grid cells the team stands on, in cell order.
#include <vector>

#include "engine/scene/Component.h"

class GridSelection : public engine::Component {
 public:
  std::vector<engine::Transform*> grids;
  engine::GameObject* gridRoot = nullptr;  // the visible grid

  int indexOf(const engine::Transform* cell) const;
  // Shows the grid for a new level.
  void ReloadLevel();
  // Hides the grid when the battle starts.
  void StartFight();
};
