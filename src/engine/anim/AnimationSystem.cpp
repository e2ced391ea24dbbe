#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"

namespace engine {

void AnimationSystem::add(Animator* a) { animators_.emplace_back(a); }
void AnimationSystem::add(ParticleSystem* p) { particles_.emplace_back(p); }

// One pass: advances the listed components and drops those freed or no longer worth walking
// (`keep` false; it clears their listed flag). Advancing runs no game code and each component
// advances on its own state alone, so the list cannot change while it is walked and its order
// does not matter.
template <class T, class Fn>
void AnimationSystem::sweepAndAdvance(std::vector<Ref<T>>& list, Fn&& keep) {
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    T* c = list[i].get();
    if (!c) continue;
    if (!keep(c)) {
      c->listed_ = false;
      continue;
    }
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
  }
  list.resize(kept);
}

void AnimationSystem::step(double dt, double unscaledDt) {
  // An animator leaves the list once disabled or inactive; enabling it again lists it again.
  sweepAndAdvance(animators_, [&](Animator* a) {
    if (!a->isActiveAndEnabled()) return false;
    a->advance(a->useUnscaledTime ? unscaledDt : dt);
    return true;
  });
  // A stopped system leaves the list until it plays again.
  sweepAndAdvance(particles_, [&](ParticleSystem* p) {
    if (p->isPlaying() && p->isActiveAndEnabled()) p->advance(p->useUnscaledTime ? unscaledDt : dt);
    return p->isPlaying();
  });
}

}  // namespace engine
