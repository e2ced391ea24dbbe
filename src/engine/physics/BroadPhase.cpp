#include "engine/physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float axisOf(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

constexpr size_t kGridFrom = 128;    // fewer boxes sweep
constexpr int kLargeCells = 16;      // a box over more cells than this is tested against all
constexpr double kCellsPerBox = 8;   // a grid with more cells than this per box is not built

// Within the margin on all three axes: the pair test of both ways.
bool near(const Aabb& a, const Aabb& b, float margin) {
  return !(b.min.x > a.max.x + margin || a.min.x > b.max.x + margin) &&
         !(b.min.y > a.max.y + margin || a.min.y > b.max.y + margin) &&
         !(b.min.z > a.max.z + margin || a.min.z > b.max.z + margin);
}
}  // namespace

bool BroadPhase::gridPairs(const std::vector<Aabb>& boxes, float margin, std::vector<std::pair<uint32_t, uint32_t>>& out) {
  const size_t n = boxes.size();
  float lox = boxes[0].min.x, hix = lox, loz = boxes[0].min.z, hiz = loz;
  double extent = 0;
  for (const Aabb& b : boxes) {
    lox = std::min(lox, b.min.x);
    loz = std::min(loz, b.min.z);
    hix = std::max(hix, b.max.x + margin);
    hiz = std::max(hiz, b.max.z + margin);
    extent += static_cast<double>(b.max.x - b.min.x) + static_cast<double>(b.max.z - b.min.z);
  }
  if (!std::isfinite(lox) || !std::isfinite(hix) || !std::isfinite(loz) || !std::isfinite(hiz) || !std::isfinite(extent))
    return false;
  const double cell = extent / static_cast<double>(2 * n) + margin;  // about a box's mean width
  if (!(cell > 0)) return false;
  const double spanX = std::floor((static_cast<double>(hix) - lox) / cell) + 1, spanZ = std::floor((static_cast<double>(hiz) - loz) / cell) + 1;
  if (spanX * spanZ > kCellsPerBox * static_cast<double>(n)) return false;  // spread thin: the sweep does well
  const int nx = static_cast<int>(spanX), nz = static_cast<int>(spanZ);
  const float inv = static_cast<float>(1.0 / cell);
  // One expression for every cell index, and monotonic: a point inside a box's (margin-widened)
  // range always falls in one of the box's cells. Every value asked is at least the low bound, so
  // truncating is rounding down.
  auto cellX = [&](float v) { return std::min(static_cast<int>((v - lox) * inv), nx - 1); };
  auto cellZ = [&](float v) { return std::min(static_cast<int>((v - loz) * inv), nz - 1); };

  ranges_.resize(n);
  large_.clear();
  cellStart_.assign(static_cast<size_t>(nx) * static_cast<size_t>(nz) + 1, 0);
  for (uint32_t i = 0; i < n; ++i) {
    const Aabb& b = boxes[i];
    CellRange r{cellX(b.min.x), cellX(b.max.x + margin), cellZ(b.min.z), cellZ(b.max.z + margin)};
    if ((r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > kLargeCells) {
      r.x0 = -1;
      large_.push_back(i);
    } else {
      for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) ++cellStart_[static_cast<size_t>(z) * nx + x + 1];
    }
    ranges_[i] = r;
  }
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  // Each cell's boxes laid out together, with their low cells, for the pair loop below.
  cellItems_.resize(cellStart_.back());
  cellBoxes_.resize(cellStart_.back());
  cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (uint32_t i = 0; i < n; ++i) {
    const CellRange& r = ranges_[i];
    if (r.x0 < 0) continue;
    for (int z = r.z0; z <= r.z1; ++z)
      for (int x = r.x0; x <= r.x1; ++x) {
        const uint32_t at = cellFill_[static_cast<size_t>(z) * nx + x]++;
        cellItems_[at] = i;
        cellBoxes_[at] = {boxes[i], r.x0, r.z0};
      }
  }
  for (int z = 0; z < nz; ++z)
    for (int x = 0; x < nx; ++x) {
      const size_t c = static_cast<size_t>(z) * nx + x;
      for (uint32_t p = cellStart_[c]; p < cellStart_[c + 1]; ++p) {
        const CellBox& a = cellBoxes_[p];
        for (uint32_t q = p + 1; q < cellStart_[c + 1]; ++q) {
          const CellBox& b = cellBoxes_[q];
          // Tested in the cell of the low corner of the shared region only: cell indices grow
          // with the coordinate, so that cell is the larger of the two boxes' low cells.
          if (std::max(a.x0, b.x0) != x || std::max(a.z0, b.z0) != z) continue;
          if (near(a.box, b.box, margin)) out.emplace_back(cellItems_[p], cellItems_[q]);
        }
      }
    }
  for (size_t k = 0; k < large_.size(); ++k) {
    const uint32_t i = large_[k];
    for (uint32_t j = 0; j < n; ++j) {
      if (j == i || (ranges_[j].x0 < 0 && j < i)) continue;  // two large boxes: once
      if (near(boxes[i], boxes[j], margin)) out.emplace_back(i, j);
    }
  }
  return true;
}

void BroadPhase::findPairs(const std::vector<Aabb>& boxes, float margin, std::vector<std::pair<uint32_t, uint32_t>>& out) {
  out.clear();
  const size_t n = boxes.size();
  if (n < 2) return;
  if (n >= kGridFrom && gridPairs(boxes, margin, out)) {
    axis_ = -1;  // the next sweep sorts afresh
    return;
  }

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
