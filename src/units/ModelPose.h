#pragma once
// How a unit's figure shows the state of its animator: idle breathes, walk bounces and leans in,
// an attack lunges forward and back, victory jumps and brightens, die tips the model over onto
// its back and darkens it; a lifted unit rises (fly up), hovers while held and comes down again
// when dropped (fly down), standing on its cell once that clip is over. Pure: the renderer draws
// from it and the pointer picks by it, so both see the same figure.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Animator;
}

struct ModelPose {
  engine::Vec3 offset;   // in the model's space, before its scale
  float pitch = 0;       // degrees about the model's right axis at its base; + leans forward
  float tint = 1;        // colour factor
  float stretch = 1;     // height factor

  // Fly: lifted by the pointer (rising, then hovering); Land: coming down after a drop.
  enum class State { Idle, Walk, Attack, Victory, Die, Fly, Land };
  static constexpr float kLift = 0.6f;  // how high a held unit hovers, in model units
  static State classify(std::string_view clip);
  // A landing whose clip is over is the idle pose: the dropped unit stands on its cell.
  static ModelPose of(const engine::Animator* anim);
  static ModelPose of(State state, double time, float length);
  // The state `of` poses the animator in (Land becomes Idle once landed).
  static State stateOf(const engine::Animator* anim);
};
