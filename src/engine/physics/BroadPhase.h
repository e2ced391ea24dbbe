#pragma once
// Sort and sweep: candidate pairs of boxes that overlap, or are at most `margin` apart, on all
// three axes. Boxes are sorted along the axis on which their centres spread widest (ties keep
// the lower index), so two armies lined up against each other cost about n log n + pairs.
// The result depends only on the boxes and their order, never on memory addresses.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/Shapes.h"

namespace engine {

class BroadPhase {
 public:
  // Fills `out` with index pairs (i, j), i != j, each pair once.
  void findPairs(const std::vector<Aabb>& boxes, float margin, std::vector<std::pair<uint32_t, uint32_t>>& out);

 private:
  std::vector<uint32_t> sorted_;  // kept between calls to avoid reallocating every frame
};

}  // namespace engine
