/*
 * Implements the projectile once for both sides, as a template whose subclasses supply the
 * opponent's tag and the search for the nearest one. SetMove prepares and launches it, Update
 * steers it, and OnTriggerEnter ends the flight. The object is hidden and not destroyed, so each
 * launch has to undo what the last hit left behind: the trigger_target flag, the frozen position,
 * the shrunken scale and the pending hide.
 */
#include "units/Arrow.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/LevelModel.h"
#include "units/Ally.h"
#include "units/ArrowEnemy.h"
#include "units/Enemy.h"
#include "units/UnitMath.h"

using namespace engine;

template <class Target>
void Arrow<Target>::Awake() {
  rig = getComponent<Rigidbody>();
  // Kept because a hit shrinks the object to zero and SetMove needs the full size back.
  scale = transform().localScale();
}

template <class Target>
void Arrow<Target>::OnEnable() {
  if (smoke) {
    smoke->Clear();
    smoke->Play();
  }
}

template <class Target>
void Arrow<Target>::SetMove(bool team, Vec3 startpos, Target* t, int32_t dmg, float spd) {
  trigger_target = false;
  damage = dmg;
  allyteam = team;
  speed = spd;
  transform().setPosition(startpos);
  gameObject()->setActive(true);
  // A relaunch during the shrink after a hit cancels the shrink itself, not only its hide.
  tween::kill(transform());
  transform().setLocalScale(scale);
  target = t;
  // Stops a shrinkAndHide still waiting from the last hit, which would hide the new flight midway.
  stopAllRoutines();
  // Leaves out FreezePosition, which a hit sets; with it the projectile could not leave the hand.
  if (rig) rig->constraints = RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ;
}

template <class Target>
void Arrow<Target>::Return() {
  target.reset();
  gameObject()->setActive(false);
}

template <class Target>
void Arrow<Target>::Update() {
  if (!target || target->dead) target = nearestOpponent();
  Target* t = target.get();
  if (!t) return;
  Vec3 aim = (t->hp_fill ? t->hp_fill->transform().position() : t->transform().position()) - Vec3::up() * 3.0f;
  Vec3 d = aim - transform().position();
  // At the aim point there is no direction to normalize, so the velocity becomes zero.
  Vec3 dir = d.magnitude() <= 1e-5f ? Vec3::zero() : d.normalized();
  // A speed of 200 at 60 frames a second gives 200 / 60, about 3.3 units a second.
  if (rig) rig->velocity = dir * speed * static_cast<float>(Time::deltaTime());
  Vec3 look = t->transform().position() - transform().position();
  if (look.sqrMagnitude() > 1e-10f) {
    // Read before the rotation, so the caches can tell this change from others.
    const uint64_t before = Transform::changeCount();
    transform().setRotation(Quat::lookRotation(look, Vec3::up()));
    // A projectile is never above a unit: the position caches hold.
    units::PositionCache<Ally>::of().movedOther(before);
    units::PositionCache<Enemy>::of().movedOther(before);
  }
}

template <class Target>
void Arrow<Target>::OnTriggerEnter(Collider& other) {
  if (trigger_target) return;
  GameObject* o = other.gameObject();
  if (!o->compareTag(opponentTag())) return;
  Target* unit = o->getComponent<Target>();
  if (!unit || unit->dead) return;
  // Set before the damage is dealt, so touching a second unit while shrinking hurts nobody.
  trigger_target = true;
  unit->TakeDamageByArrow(damage, transform().position());
  startRoutine(shrinkAndHide());
}

template <class Target>
Routine Arrow<Target>::shrinkAndHide() {
  if (rig) rig->constraints = RigidbodyConstraints::FreezePosition | RigidbodyConstraints::FreezeRotationX |
                                  RigidbodyConstraints::FreezeRotationZ;
  tween::scale(transform(), Vec3::zero(), 0.9);
  // Outlasts the 0.9 s shrink, so the object is hidden only once it has vanished.
  co_await wait(1.0);
  gameObject()->setActive(false);
}

Enemy* ArrowAlly::nearestOpponent() const {
  return model ? units::Nearest(model->enemies, transform().position()) : nullptr;
}

Ally* ArrowEnemy::nearestOpponent() const {
  return model ? units::Nearest(model->allies, transform().position()) : nullptr;
}

// The members are defined in this source file, so both target types must be instantiated here.
template class Arrow<Enemy>;
template class Arrow<Ally>;
