#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"

namespace engine {

void AnimationSystem::add(Animator* a) { animators_.emplace_back(a); }
void AnimationSystem::add(ParticleSystem* p) { particles_.emplace_back(p); }

namespace {
// One pass: drops freed entries (keeping the order) and advances the active ones. Advancing runs
// no game code, so the list cannot change while it is walked.
template <class T, class Fn>
void sweepAndAdvance(std::vector<Ref<T>>& list, Fn&& advance) {
  size_t kept = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    T* c = list[i].get();
    if (!c) continue;
    if (kept != i) list[kept] = std::move(list[i]);
    ++kept;
    advance(c);
  }
  list.resize(kept);
}
}  // namespace

void AnimationSystem::step(double dt, double unscaledDt) {
  sweepAndAdvance(animators_, [&](Animator* a) {
    if (a->isActiveAndEnabled()) a->advance(a->useUnscaledTime ? unscaledDt : dt);
  });
  // Only systems that were playing are listed; a stopped one leaves the list until it plays again.
  // Each advances on its own state alone, so their order does not matter.
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    ParticleSystem* p = particles_[i].get();
    if (!p) continue;
    if (p->isPlaying() && p->isActiveAndEnabled()) p->advance(p->useUnscaledTime ? unscaledDt : dt);
    if (!p->isPlaying()) {
      p->listed_ = false;
      continue;
    }
    if (kept != i) particles_[kept] = std::move(particles_[i]);
    ++kept;
  }
  particles_.resize(kept);
}

}  // namespace engine
