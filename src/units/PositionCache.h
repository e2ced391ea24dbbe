#pragma once
// The nearest-opponent scan reads every living unit of a registry, hundreds of times a frame in a
// big battle. It runs here on a copy of the registry and of its units' world positions laid out
// side by side, so a candidate costs a few floats instead of a walk through two objects.
//
// The copy holds while no transform anywhere has changed since it was taken (the global change
// count) and the registry lists the same units in the same order; otherwise the next scan takes
// it again. Walking units and flying projectiles move many times between two scans, so each mover
// tells the caches what it changed: its own subtree only. A unit's world position depends only on
// its own chain of parents, so that move leaves every other cached position as it is, provided no
// cached unit lies below a unit or a projectile. The copy checks that when taken and otherwise
// accepts no such notes. Dead flags are not copied: they are read from the unit for the few
// candidates near enough to matter.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/scene/GameObject.h"

namespace units {

// True when no object from t up to the root carries a unit or a projectile.
bool NoMoverAtOrAbove(const engine::Transform* t);

template <class T>
class PositionCache {
 public:
  // One cache per unit type (the allies' registry, the enemies' registry).
  static PositionCache& of() {
    static PositionCache cache;
    return cache;
  }

  // First strictly nearer living unit in registry order, starting from 100000; none -> nullptr.
  T* nearest(const std::vector<T*>& registry, engine::Vec3 from) {
    if (!holdsFor(registry)) take(registry);
    Best best;
    const size_t n = units_.size();
    size_t i = 0;
#if defined(__SSE2__)
    // Four squared distances at a time, each worked out exactly as one at a time would be; only
    // those not above the best square so far are looked at further, in registry order.
    const __m128 fx = _mm_set1_ps(from.x), fy = _mm_set1_ps(from.y), fz = _mm_set1_ps(from.z);
    for (; i + 4 <= n; i += 4) {
      const __m128 dx = _mm_sub_ps(fx, _mm_loadu_ps(&xs_[i]));
      const __m128 dy = _mm_sub_ps(fy, _mm_loadu_ps(&ys_[i]));
      const __m128 dz = _mm_sub_ps(fz, _mm_loadu_ps(&zs_[i]));
      const __m128 sq = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
      const int open = _mm_movemask_ps(_mm_cmpngt_ps(sq, _mm_set1_ps(best.square)));
      if (!open) continue;
      alignas(16) float squares[4];
      _mm_store_ps(squares, sq);
      for (int k = 0; k < 4; ++k)
        if (open & (1 << k)) consider(best, i + static_cast<size_t>(k), squares[k]);
    }
#endif
    for (; i < n; ++i) consider(best, i, (from - engine::Vec3{xs_[i], ys_[i], zs_[i]}).sqrMagnitude());
    return best.unit;
  }

  // `unit` changed transforms of its own subtree only, since the change count was `before`.
  void movedOwn(const T* unit, uint64_t before) {
    if (stamp_ != before || !notesAccepted_) return;
    if (unit->positionSlot < units_.size() && units_[unit->positionSlot] == unit && unit->positionTake == take_) {
      if (duplicates_) return;  // listed twice: taken again at the next scan
      put(unit->positionSlot, unit->transform().position());
    }
    stamp_ = engine::Transform::changeCount();
  }
  // Something that is no ancestor of a listed unit (another side's unit, a projectile) changed
  // transforms of its own subtree only, since the change count was `before`.
  void movedOther(uint64_t before) {
    if (stamp_ == before && notesAccepted_) stamp_ = engine::Transform::changeCount();
  }

 private:
  struct Best {
    T* unit = nullptr;
    float distance = 100000.0f;
    // The square root is monotonic: a squared distance above the best one's square can never
    // give a strictly smaller distance, so only the others take the root. Same picks as comparing
    // distances. A unit is looked at (null, dead) only once its distance could win.
    float square = 1e10f;  // 100000 squared, exact in float
  };
  void consider(Best& best, size_t i, float square) const {
    if (square > best.square) return;
    T* u = units_[i];
    if (!u || u->dead) return;
    float d = std::sqrt(square);
    if (best.distance > d) {
      best.distance = d;
      best.square = square;
      best.unit = u;
    }
  }

  bool holdsFor(const std::vector<T*>& registry) const {
    return registry_ == &registry && stamp_ == engine::Transform::changeCount() && units_.size() == registry.size() &&
           std::equal(units_.begin(), units_.end(), registry.begin());
  }

  void take(const std::vector<T*>& registry) {
    registry_ = &registry;
    units_.assign(registry.begin(), registry.end());
    xs_.resize(units_.size());
    ys_.resize(units_.size());
    zs_.resize(units_.size());
    ++take_;
    duplicates_ = false;
    notesAccepted_ = true;
    const engine::Transform* checkedParent = nullptr;
    for (size_t i = 0; i < units_.size(); ++i) {
      T* u = units_[i];
      if (!u) {
        put(i, {});  // never chosen: the entry is skipped once its distance is looked at
        continue;
      }
      const engine::Transform& t = u->transform();
      put(i, t.position());
      if (u->positionTake == take_) duplicates_ = true;
      u->positionTake = take_;
      u->positionSlot = i;
      // Units usually share one parent: its chain is checked once.
      const engine::Transform* p = t.parent();
      if (p && p != checkedParent) {
        if (!NoMoverAtOrAbove(p)) notesAccepted_ = false;
        checkedParent = p;
      }
    }
    stamp_ = engine::Transform::changeCount();
  }

  const std::vector<T*>* registry_ = nullptr;
  std::vector<T*> units_;
  void put(size_t i, engine::Vec3 p) {
    xs_[i] = p.x;
    ys_[i] = p.y;
    zs_[i] = p.z;
  }

  std::vector<float> xs_, ys_, zs_;  // world positions of units_
  uint64_t stamp_ = std::numeric_limits<uint64_t>::max();
  uint64_t take_ = 0;
  bool duplicates_ = false;
  bool notesAccepted_ = false;
};

}  // namespace units
