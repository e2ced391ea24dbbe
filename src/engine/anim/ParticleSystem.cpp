#include "engine/anim/ParticleSystem.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

ParticleSystem::ParticleSystem() = default;

void ParticleSystem::Play() {
  // Only playing systems are advanced: the animation system lists a system when it starts.
  if (!listed_)
    if (Engine* e = Engine::current()) {
      e->animation().add(this);
      listed_ = true;
    }
  playing_ = true;
  time_ = 0;
  playCount_++;
}

void ParticleSystem::Stop() {
  playing_ = false;
  time_ = 0;
}

void ParticleSystem::Clear() { time_ = 0; }

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() { Stop(); }

void ParticleSystem::advance(double dt) {
  if (!playing_ || !(dt > 0)) return;
  time_ += dt;
  if (loop) {
    if (duration > 0 && time_ >= duration) time_ = std::fmod(time_, duration);
    return;
  }
  // A duration that is not a positive number ends the effect after its first frame.
  if (!(duration > 0) || time_ + kTimeEpsilon >= duration) Stop();
}

}  // namespace engine
