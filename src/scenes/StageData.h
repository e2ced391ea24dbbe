#pragma once
// The battlefield layout from content/stage.json. World units; y is up, the allies' grid lies at
// negative z and the enemies' side at positive z, both in view of the fixed battle camera at
// (0, 16.76, -11.09) looking 60 degrees down.
#include <string>
#include <vector>

#include "engine/core/Math.h"

// One scenery variant: map i is shown for level indices 3i to 3i + 2, the last one for the rest.
struct StageMap {
  std::string name;
  engine::Color ground;
};

struct CameraView {
  engine::Vec3 position;
  engine::Vec3 euler;  // degrees
};

struct StageData {
  std::vector<engine::Vec3> slots;       // enemy spawn points, in the order they are filled
  std::vector<StageMap> maps;            // at least one
  std::vector<engine::Vec3> grid_cells;  // exactly 15; index = cell index of the saved team
  float cell_size = 1.8f;                // side of a cell's square collider and highlight
  CameraView camera_home;                // the pre-battle view the level controller returns to
  engine::Vec3 gift_position;            // the stage's gift object
};
