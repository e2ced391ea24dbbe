/*
 * Moves two arms with delayed tweens. Awake stores the rest pose that later motions are measured
 * from, so it has to run before the first blow and while the arms are at rest. A blow starts the
 * stretch and queues the return in the same call, told apart only by their delays; death drops
 * both and heads straight for rest.
 */
#include "units/LongHand.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "units/Ally.h"
#include "units/Enemy.h"

using namespace engine;

namespace {
// A tween of the z of one of a transform's local vectors (its position or its scale), keyed by the
// transform so that kill(t) stops it.
void tweenZ(Transform* t, Vec3 (Transform::*get)() const, void (Transform::*set)(Vec3), float z, float delay,
            float duration) {
  tween::to<float>([t, get] { return (t->*get)().z; },
                   [t, get, set](float v) {
                     // Reads the vector afresh at each step and replaces z alone, so changes made
                     // elsewhere to x and y survive.
                     Vec3 p = (t->*get)();
                     p.z = v;
                     (t->*set)(p);
                   },
                   z, duration)
      .delay(delay)
      .ease(Ease::Linear)
      .target(t)
      .link(t->gameObject());
}
void localZ(Transform* t, float z, float delay, float duration) {
  tweenZ(t, &Transform::localPosition, &Transform::setLocalPosition, z, delay, duration);
}
void scaleZ(Transform* t, float z, float delay, float duration) {
  tweenZ(t, &Transform::localScale, &Transform::setLocalScale, z, delay, duration);
}
}  // namespace

void LongHand::Awake() {
  hookIntoUnit();
  if (left_hand) left_hand_pos = left_hand->localPosition();
  if (right_hand) right_hand_pos = right_hand->localPosition();
  if (left_long) left_long_pos = left_long->localPosition();
  if (right_long) right_long_pos = right_long->localPosition();
}

void LongHand::hookIntoUnit() {
  if (Ally* ally = gameObject()->getComponentInParent<Ally>()) {
    // Assigning replaces the earlier callback, so a repeated call leaves one hook. The lambda
    // holds a bare this, so this object must live as long as the unit may call it.
    ally->on_mele_attack_target = [this](Transform* t) { DoLongHand(t); };
    ally->ondead = [this] { OnDead(); };
  } else if (Enemy* enemy = gameObject()->getComponentInParent<Enemy>()) {
    enemy->on_mele_attack_target = [this](Transform* t) { DoLongHand(t); };
    enemy->ondead = [this] { OnDead(); };
  }
}

// With both rests at z 0 and a target 3 units away, d is 5: the segment scales to 5 and moves to
// -2.5, the hand to -4.5.
void LongHand::reach(Transform* longT, Transform* hand, Vec3 longRest, Vec3 handRest, float d, float delay, float duration) {
  if (longT) {
    // Also removes the last blow's queued return, which would pull the arm back during this
    // stretch.
    tween::kill(*longT);
    scaleZ(longT, d, delay, duration);
    localZ(longT, longRest.z - d * 0.5f, delay, duration);
  }
  if (hand) {
    tween::kill(*hand);
    localZ(hand, handRest.z - d + 0.5f, delay, duration);
  }
}

// Kills no tweens, because DoLongHand calls it while the stretch from reach is still pending.
void LongHand::rest(Transform* longT, Transform* hand, Vec3 longRest, Vec3 handRest, float delay, float duration) {
  if (longT) {
    scaleZ(longT, 1.0f, delay, duration);
    localZ(longT, longRest.z, delay, duration);
  }
  if (hand) localZ(hand, handRest.z, delay, duration);
}

void LongHand::DoLongHand(Transform* target) {
  if (!target) return;
  const float d = (target->position() - transform().position()).magnitude() + 2.0f;
  const bool leftLate = Random::Range(0, 2) == 0;
  leftDelay_ = leftLate ? 0.1f : 0.0f;
  rightDelay_ = leftLate ? 0.0f : 0.1f;
  reach(left_long, left_hand, left_long_pos, left_hand_pos, d, leftDelay_, left_duration);
  reach(right_long, right_hand, right_long_pos, right_hand_pos, d, rightDelay_, right_duration);
  // The return starts left_duration + 0.1 s after the stretch, with both delays halved.
  const float back = left_duration + 0.1f;
  // With both durations 0.2 and the left arm late, the left stretches from 0.1 to 0.3 s and
  // returns from 0.35 to 0.55; the right returns from 0.3 to 0.5.
  rest(left_long, left_hand, left_long_pos, left_hand_pos, back + leftDelay_ * 0.5f, left_duration);
  rest(right_long, right_hand, right_long_pos, right_hand_pos, back + rightDelay_ * 0.5f, right_duration);
}

void LongHand::OnDead() {
  // Without this, a pending stretch or return would compete with the reset below.
  for (Transform* t : {left_long, left_hand, right_long, right_hand})
    if (t) tween::kill(*t);
  rest(left_long, left_hand, left_long_pos, left_hand_pos, 0, left_duration);
  rest(right_long, right_hand, right_long_pos, right_hand_pos, 0, right_duration);
}
