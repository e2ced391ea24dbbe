/*
 * Computes a model's pose from its animation clip: the clip's name selects a state, and formulas
 * over the clip's time give offset, lean, tint and height. Nothing is stored between calls, so
 * equal inputs give equal poses; a null animator gives the default pose.
 */
#include "app/desktop/ModelPose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"

namespace app {

// The first matching word wins, so the order of the tests matters: "fly_die" is Die, while
// "fly_idle" is Idle. Matching is case-sensitive.
ModelPose::State ModelPose::classify(std::string_view clip) {
  auto has = [&](std::string_view w) { return clip.find(w) != std::string_view::npos; };
  if (clip.empty() || has("idle")) return State::Idle;
  if (has("walk") || has("run")) return State::Walk;
  if (has("die") || has("dead") || has("death")) return State::Die;
  if (has("victory") || has("win")) return State::Victory;
  if (has("fly")) return State::Fly;
  return State::Attack;  // every other clip of a unit is one of its attacks
}

ModelPose ModelPose::of(const engine::Animator* anim) {
  if (!anim) return {};
  return of(classify(anim->currentClip()), anim->time(), anim->currentClipLength());
}

ModelPose ModelPose::of(State state, double time, float length) {
  ModelPose p;
  float len = length > 1e-3f ? length : 1.0f;
  float t = static_cast<float>(std::fmod(std::max(time, 0.0), static_cast<double>(len))) / len;  // 0..1 in the cycle
  // With length 2 and time 3, t is 0.5 but once is 1: the other states loop, while Attack ends
  // back at rest and Die stays down.
  float once = std::clamp(static_cast<float>(time) / len, 0.0f, 1.0f);  // 0..1, held at the end
  constexpr float kTau = 2 * engine::kPi;
  switch (state) {
    case State::Idle:
      p.stretch = 1.0f + 0.03f * std::sin(kTau * t);
      break;
    case State::Walk:
      p.offset.y = 0.15f * std::fabs(std::sin(kTau * t));
      p.pitch = 10;
      break;
    case State::Attack:
      p.pitch = 30 * std::sin(engine::kPi * once);
      p.offset.z = 0.3f * std::sin(engine::kPi * once);
      break;
    case State::Victory:
      p.offset.y = 0.5f * std::fabs(std::sin(2 * kTau * t));
      p.tint = 1.2f;
      break;
    case State::Die: {
      // At once = 0.2, fall is 0.5, which gives a pitch of -45 and a tint of 0.775.
      float fall = std::clamp(once / 0.4f, 0.0f, 1.0f);  // over in the first 40 % of the clip
      p.pitch = -90 * fall;
      p.tint = 1.0f - 0.45f * fall;
      break;
    }
    case State::Fly:
      p.offset.y = 0.6f + 0.08f * std::sin(kTau * t);
      break;
  }
  return p;
}

}  // namespace app
