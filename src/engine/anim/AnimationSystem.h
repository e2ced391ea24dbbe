#pragma once
// Advances every animator and particle system of active objects once per frame, in the frame-end
// slot (after destruction), by that frame's scaled time (unscaled for those that ask). A clip or
// effect started during frame N has run for one frame time when frame N ends, so N frames after
// Play it has run N frame times. Animators register themselves when enabled, particle systems
// when they start playing; each leaves the list when there is nothing to advance.
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Animator;
class ParticleSystem;

class AnimationSystem {
 public:
  void add(Animator* a);
  void add(ParticleSystem* p);
  void step(double deltaTime, double unscaledDeltaTime);

 private:
  template <class T, class Fn>
  static void sweepAndAdvance(std::vector<Ref<T>>& list, Fn&& keep);

  std::vector<Ref<Animator>> animators_;        // enabled (or just disabled)
  std::vector<Ref<ParticleSystem>> particles_;  // playing (or just stopped)
};

}  // namespace engine
