#pragma once
// Sort and sweep: candidate pairs of boxes that overlap, or are at most `margin` apart, on all
// three axes. Boxes are sorted along the axis on which their centres spread widest (ties keep
// the lower index), so two armies lined up against each other cost about n log n + pairs.
// The result depends only on the boxes and their order, never on memory addresses. The sorted
// order of one call is the starting point of the next: boxes move little from frame to frame, so
// an insertion sort finishes it in about linear time (a full sort when that would not pay).
// Many boxes crowded on every axis (two armies in one melee) make a sweep test each box against
// all its neighbours along one axis; they go through a grid on x and z instead, of cells about
// twice a box wide: each pair is tested in the one cell holding the low corner of the region the
// two boxes share, so it is found exactly once. Boxes much larger than the cells are tested
// against every other box. Both ways find the same pairs; only their order in `out` differs.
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
  // One box's extents laid out for the sweep: along the sweep axis, then the two others.
  struct Span {
    float lo, hi, lo1, hi1, lo2, hi2;
    uint32_t index;
  };
  void sortAlong(const std::vector<Aabb>& boxes, int axis);
  // The grid way; false (and nothing found) when the boxes do not suit a grid.
  bool gridPairs(const std::vector<Aabb>& boxes, float margin, std::vector<std::pair<uint32_t, uint32_t>>& out);
  struct CellRange {
    int x0, x1, z0, z1;  // x0 < 0 for a box tested against all others
  };
  struct CellBox {
    Aabb box;
    int x0, z0;
  };
  std::vector<CellRange> ranges_;
  std::vector<CellBox> cellBoxes_;
  std::vector<uint32_t> cellStart_, cellFill_, cellItems_, large_;

  std::vector<uint32_t> sorted_;  // box indices in sweep order, kept from the previous call
  std::vector<Span> spans_;
  int axis_ = -1;
};

}  // namespace engine
