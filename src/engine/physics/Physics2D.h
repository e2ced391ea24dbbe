#pragma once
// The 2-D trigger world, stepped right after the 3-D one. Each step finds overlapping pairs of
// enabled 2-D colliders of active objects where at least one is a trigger and at least one side
// has a Rigidbody2D (not the same one), and reports OnTriggerEnter2D (first frame), then
// OnTriggerStay2D every frame of overlap including the first, and OnTriggerExit2D on the frame
// the pair no longer overlaps or takes part, to the enabled components of each side's object and
// of its body's object. Pairs go in ascending creation order of their colliders. Solid 2-D
// pairs report nothing. Pairs are tested all against all: meant for the handful of UI zones.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider2D;

class Physics2D {
 public:
  void add(Collider2D* c);
  void step();
  size_t contactCount() const { return contacts_.size(); }

 private:
  struct Contact {
    uint64_t lo = 0, hi = 0;
    Ref<Collider2D> a, b;
  };
  enum class Phase { Enter, Stay, Exit };
  void report(const Contact& c, Phase phase);

  std::vector<Ref<Collider2D>> colliders_;  // in creation order
  std::vector<Contact> contacts_;           // overlapping last step, sorted by (lo, hi)
};

}  // namespace engine
