#pragma once
// A polyline through world points, drawn by the desktop renderer while enabled; headless runs
// keep the state only. Out-of-range indices log a warning and change nothing.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class LineRenderer : public Component {
 public:
  float width = 0.1f;  // world units
  Color color = Color::white();

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or drops points from the end; negative counts as 0.
  void setPositionCount(int count);
  void setPosition(int index, Vec3 point);
  Vec3 getPosition(int index) const;  // the origin when out of range
  void setPositions(std::vector<Vec3> points) { positions_ = std::move(points); }
  const std::vector<Vec3>& positions() const { return positions_; }

 private:
  std::vector<Vec3> positions_;
};

}  // namespace engine
