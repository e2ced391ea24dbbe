/*
 * Turns an animator's current clip and play time into a pose. The clip's name picks the state,
 * then formulas of the time give offset, pitch, tint and stretch; nothing is kept between calls,
 * so the same input gives the same pose. With no animator the default pose is returned.
 */
#include "units/ModelPose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"

ModelPose::State ModelPose::classify(std::string_view clip) {
  auto has = [&](std::string_view w) { return clip.find(w) != std::string_view::npos; };
  if (clip.empty() || has("idle")) return State::Idle;
  if (has("walk") || has("run")) return State::Walk;
  if (has("die") || has("dead") || has("death")) return State::Die;
  if (has("victory") || has("win")) return State::Victory;
  // Must come before the plain "fly" test, which "fly_down" would also match, leaving a landing
  // posed as Fly.
  if (has("fly_down") || has("land")) return State::Land;
  if (has("fly")) return State::Fly;
  return State::Attack;  // every other clip of a unit is one of its attacks
}

ModelPose::State ModelPose::stateOf(const engine::Animator* anim) {
  if (!anim) return State::Idle;
  State s = classify(anim->currentClip());
  return s == State::Land && anim->isFinished() ? State::Idle : s;
}

ModelPose ModelPose::of(const engine::Animator* anim) {
  if (!anim) return {};
  return of(stateOf(anim), anim->time(), anim->currentClipLength());
}

ModelPose ModelPose::of(State state, double time, float length) {
  ModelPose p;
  // Guards the divisions below: a clip of zero or tiny length counts as one second.
  float len = length > 1e-3f ? length : 1.0f;
  float t = static_cast<float>(std::fmod(std::max(time, 0.0), static_cast<double>(len))) / len;  // 0..1 in the cycle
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
      // Four jumps per cycle, since the absolute sine peaks four times over two full turns.
      p.offset.y = 0.5f * std::fabs(std::sin(2 * kTau * t));
      p.tint = 1.2f;
      break;
    case State::Die: {
      // At 20 % of the clip fall is 0.5, giving pitch -45 and tint 0.775.
      float fall = std::clamp(once / 0.4f, 0.0f, 1.0f);  // over in the first 40 % of the clip
      p.pitch = -90 * fall;
      p.tint = 1.0f - 0.45f * fall;
      break;
    }
    case State::Fly:
      // Rises while the lift clip plays, then hovers; a looping hover clip bobs a little.
      p.offset.y = kLift * std::min(1.0f, static_cast<float>(time) / len) + 0.04f * std::sin(kTau * t) * once;
      break;
    case State::Land:
      // Starts at the hover height and ends at 0, so the change to Idle makes no jump.
      p.offset.y = kLift * (1 - once);
      break;
  }
  return p;
}
