#include "engine/physics/BroadPhase.h"

#include <algorithm>

namespace engine {
namespace {
float axisOf(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

void BroadPhase::findPairs(const std::vector<Aabb>& boxes, float margin, std::vector<std::pair<uint32_t, uint32_t>>& out) {
  out.clear();
  const size_t n = boxes.size();
  if (n < 2) return;

  // Axis of widest spread of the centres: variance per axis.
  double sum[3] = {0, 0, 0}, sq[3] = {0, 0, 0};
  for (const Aabb& b : boxes)
    for (int i = 0; i < 3; ++i) {
      double c = 0.5 * (static_cast<double>(axisOf(b.min, i)) + axisOf(b.max, i));
      sum[i] += c;
      sq[i] += c * c;
    }
  int axis = 0;
  double best = -1;
  for (int i = 0; i < 3; ++i) {
    double var = sq[i] / static_cast<double>(n) - (sum[i] / static_cast<double>(n)) * (sum[i] / static_cast<double>(n));
    if (var > best) {
      best = var;
      axis = i;
    }
  }

  sorted_.resize(n);
  for (uint32_t i = 0; i < n; ++i) sorted_[i] = i;
  std::sort(sorted_.begin(), sorted_.end(), [&](uint32_t a, uint32_t b) {
    float ma = axisOf(boxes[a].min, axis), mb = axisOf(boxes[b].min, axis);
    return ma < mb || (ma == mb && a < b);
  });

  const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
  for (size_t s = 0; s < n; ++s) {
    const Aabb& a = boxes[sorted_[s]];
    const float reach = axisOf(a.max, axis) + margin;
    for (size_t t = s + 1; t < n; ++t) {
      const Aabb& b = boxes[sorted_[t]];
      if (axisOf(b.min, axis) > reach) break;
      if (axisOf(b.min, o1) > axisOf(a.max, o1) + margin || axisOf(a.min, o1) > axisOf(b.max, o1) + margin) continue;
      if (axisOf(b.min, o2) > axisOf(a.max, o2) + margin || axisOf(a.min, o2) > axisOf(b.max, o2) + margin) continue;
      out.emplace_back(sorted_[s], sorted_[t]);
    }
  }
}

}  // namespace engine
