#pragma once
// How a model stand-in shows the state of its animator: idle breathes, walk bounces and leans in,
// an attack lunges forward and back, victory jumps and brightens, die tips the model over onto
// its back and darkens it, and the flying clips of a lifted unit hold it up in the air.
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class Animator;
}

namespace app {

struct ModelPose {
  engine::Vec3 offset;   // in the model's space, before its scale
  float pitch = 0;       // degrees about the model's right axis at its base; + leans forward
  float tint = 1;        // colour factor
  float stretch = 1;     // height factor

  enum class State { Idle, Walk, Attack, Victory, Die, Fly };
  static State classify(std::string_view clip);
  static ModelPose of(const engine::Animator* anim);
  static ModelPose of(State state, double time, float length);
};

}  // namespace app
