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
  double var[3], best = -1;
  for (int i = 0; i < 3; ++i) {
    var[i] = sq[i] / static_cast<double>(n) - (sum[i] / static_cast<double>(n)) * (sum[i] / static_cast<double>(n));
    if (var[i] > best) {
      best = var[i];
      axis = i;
    }
  }
  // Any axis finds the same pairs; keeping last call's while it is nearly as wide spares a full
  // sort every time two axes trade places by a little.
  if (axis_ >= 0 && axis_ != axis && var[axis_] >= 0.8 * best) axis = axis_;

  sortAlong(boxes, axis);

  const int o1 = (axis + 1) % 3, o2 = (axis + 2) % 3;
  spans_.resize(n);
  for (size_t k = 0; k < n; ++k) {
    const Aabb& b = boxes[sorted_[k]];
    spans_[k] = {axisOf(b.min, axis), axisOf(b.max, axis), axisOf(b.min, o1), axisOf(b.max, o1),
                 axisOf(b.min, o2),  axisOf(b.max, o2),  sorted_[k]};
  }
  for (size_t s = 0; s < n; ++s) {
    const Span& a = spans_[s];
    const float reach = a.hi + margin;
    for (size_t t = s + 1; t < n; ++t) {
      const Span& b = spans_[t];
      if (b.lo > reach) break;
      if (b.lo1 > a.hi1 + margin || a.lo1 > b.hi1 + margin) continue;
      if (b.lo2 > a.hi2 + margin || a.lo2 > b.hi2 + margin) continue;
      out.emplace_back(a.index, b.index);
    }
  }
}

void BroadPhase::sortAlong(const std::vector<Aabb>& boxes, int axis) {
  const size_t n = boxes.size();
  auto before = [&](uint32_t a, uint32_t b) {
    float ma = axisOf(boxes[a].min, axis), mb = axisOf(boxes[b].min, axis);
    return ma < mb || (ma == mb && a < b);
  };
  if (axis != axis_) {
    axis_ = axis;
    sorted_.resize(n);
    for (uint32_t i = 0; i < n; ++i) sorted_[i] = i;
    std::sort(sorted_.begin(), sorted_.end(), before);
    return;
  }
  if (sorted_.size() != n) {  // boxes came or went: keep the indices still valid, append the new
    const auto old = static_cast<uint32_t>(sorted_.size());
    std::erase_if(sorted_, [&](uint32_t i) { return i >= n; });
    for (uint32_t i = old; i < n; ++i) sorted_.push_back(i);
  }
  // Insertion sort of last call's order, given up for a full sort past a few moves per box.
  size_t budget = 8 * n;
  for (size_t i = 1; i < n; ++i) {
    uint32_t v = sorted_[i];
    size_t j = i;
    for (; j > 0 && before(v, sorted_[j - 1]); --j) sorted_[j] = sorted_[j - 1];
    sorted_[j] = v;
    size_t moved = i - j;
    if (moved > budget) {
      std::sort(sorted_.begin(), sorted_.end(), before);
      return;
    }
    budget -= moved;
  }
}

}  // namespace engine
