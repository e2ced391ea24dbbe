#pragma once
// Stretchable arms of a unit model. Hooks itself into the ally (or else the enemy) found among its
// parents: a melee blow stretches both arms toward the victim, death returns them. Each arm is a
// "long" segment scaled along its local z and moved so that it grows from the shoulder, and a hand
// moved to the segment's end.
//
// A stretch toward a target d - 2 units away (d measured from this object): segment z scale -> d,
// segment local z -> rest - d / 2, hand local z -> rest - d + 0.5. One arm, chosen by a fair coin,
// starts 0.1 s after the other; each takes its own duration. left_duration + 0.1 s after the
// stretch began both arms return to rest, the late arm 0.05 s late.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

class LongHand : public engine::Component {
 public:
  engine::Transform *left_hand = nullptr, *right_hand = nullptr, *left_long = nullptr, *right_long = nullptr;
  float left_duration = 0.2f, right_duration = 0.2f;  // seconds of one stretch or return per arm
  engine::Vec3 left_hand_pos, right_hand_pos, left_long_pos, right_long_pos;  // rest positions

  void Awake() override;
  // Registers the stretch and the death reset with the ally (else the enemy) among the parents;
  // run at creation, and again by a builder that adds the unit after its model.
  void hookIntoUnit();
  void DoLongHand(engine::Transform* target);
  void OnDead();

  // The delays of the last stretch (one of them 0.1 s, the other 0).
  float left_delay() const { return leftDelay_; }
  float right_delay() const { return rightDelay_; }

 private:
  void reach(engine::Transform* longT, engine::Transform* hand, engine::Vec3 longRest, engine::Vec3 handRest, float d,
             float delay, float duration);
  void rest(engine::Transform* longT, engine::Transform* hand, engine::Vec3 longRest, engine::Vec3 handRest, float delay,
            float duration);
  float leftDelay_ = 0, rightDelay_ = 0;
};
