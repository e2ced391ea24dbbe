#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"

namespace engine {

void AnimationSystem::add(Animator* a) { animators_.emplace_back(a); }
void AnimationSystem::add(ParticleSystem* p) { particles_.emplace_back(p); }

void AnimationSystem::step(double dt, double unscaledDt) {
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r.alive(); });
  std::erase_if(particles_, [](const Ref<ParticleSystem>& r) { return !r.alive(); });
  // Advancing runs no game code, so the lists cannot change while they are walked.
  for (const Ref<Animator>& r : animators_) {
    Animator* a = r.get();
    if (a && a->isActiveAndEnabled()) a->advance(a->useUnscaledTime ? unscaledDt : dt);
  }
  for (const Ref<ParticleSystem>& r : particles_) {
    ParticleSystem* p = r.get();
    if (p && p->isActiveAndEnabled()) p->advance(p->useUnscaledTime ? unscaledDt : dt);
  }
}

}  // namespace engine
