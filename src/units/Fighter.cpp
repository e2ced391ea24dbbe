#include "units/Fighter.h"

#include <type_traits>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/SoundControl.h"
#include "units/Ally.h"
#include "units/ArrowAlly.h"
#include "units/ArrowEnemy.h"
#include "units/Enemy.h"
#include "units/UnitMath.h"

using namespace engine;

template <class O, class P>
O* Fighter<O, P>::nearestOpponent() const {
  const std::vector<O*>* list = opponents();
  return list ? units::Nearest(*list, transform().position()) : nullptr;
}

template <class O, class P>
void Fighter<O, P>::playClip(const std::string& clip) {
  if (anim && !clip.empty()) anim->Play(clip);
}

template <class O, class P>
float Fighter<O, P>::clipLength(const std::string& clip) const {
  return anim ? anim->clipLength(clip) : 0.0f;
}

template <class O, class P>
const std::string& Fighter<O, P>::randomAttack() const {
  static const std::string none;
  if (attacks.empty()) return none;
  return attacks[static_cast<size_t>(Random::Range(0, static_cast<int>(attacks.size())))];
}

template <class O, class P>
void Fighter<O, P>::playNextHitEffect() {
  if (atk_par_queue.empty()) return;
  ParticleSystem* p = atk_par_queue.front();
  atk_par_queue.pop_front();
  atk_par_queue.push_back(p);
  p->Play();
}

template <class O, class P>
void Fighter<O, P>::faceTo(Vec3 target) {
  units::FaceTo(body, transform().position(), target);
}

template <class O, class P>
void Fighter<O, P>::setBarVisible(bool on) {
  if (hp_fill)
    if (Transform* bar = hp_fill->transform().parent()) bar->gameObject()->setActive(on);
}

template <class O, class P>
void Fighter<O, P>::resetForSpawn(const UnitStats& data, float bodyYaw) {
  hp = data.hp;
  damage = data.damage;
  attack_dur = data.attack_dur;
  move_speed = data.move_speed;
  if (hp_fill) hp_fill->fillAmount = 1;
  setBarVisible(true);
  throw_speed = 200;
  stopAllRoutines();
  moveTarget().reset();
  attackTarget().reset();
  dead = start_attack = attacking = win = false;
  if (anim) {
    anim->Rebind();
    playClip(idle);
  }
  if (body) body->setEulerAngles({0, bodyYaw, 0});
  for (P* p : throw_objects) p->Return();
}

template <class O, class P>
void Fighter<O, P>::findModelParts() {
  if (body && body->childCount() > 0) anim = body->getChild(0)->gameObject()->getComponentInChildren<Animator>(true);
  throw_position = anim ? anim->transform().find(kHandBonePath) : nullptr;
  if (!throw_position) throw_position = body;
  throw_objects_queue.assign(throw_objects.begin(), throw_objects.end());
  atk_par_queue.assign(atk_pars.begin(), atk_pars.end());
}

template <class O, class P>
void Fighter<O, P>::beginBattle() {
  dead = false;
  start_attack = true;
  curhp = hp;
  if (animalType == animal_type::human) startRoutine(throwLoop());
}

template <class O, class P>
void Fighter<O, P>::Victory() {
  win = true;
  if (!victory.empty()) playClip(victory);
}

template <class O, class P>
void Fighter<O, P>::Update() {
  if (!start_attack || attacking || dead || animalType != animal_type::animal) return;
  O* target = nearestOpponent();
  moveTarget() = target;
  if (!target) return;
  playClip(walk);
  Vec3 to = target->transform().position();
  const uint64_t before = Transform::changeCount();
  faceTo(to);
  transform().setPosition(Vec3::moveTowards(transform().position(), to, move_speed * static_cast<float>(Time::deltaTime())));
  // Only this unit's subtree moved (its body is part of it): the position caches follow.
  if (!body || body->isChildOf(&transform())) {
    using Self = std::conditional_t<std::is_same_v<O, Enemy>, Ally, Enemy>;
    units::PositionCache<Self>::of().movedOwn(static_cast<const Self*>(this), before);
    units::PositionCache<O>::of().movedOther(before);
  }
}

template <class O, class P>
void Fighter<O, P>::OnCollisionStay(const Collision& c) {
  if (animalType != animal_type::animal || dead || attacking || !c.gameObject || !c.gameObject->compareTag(opponentTag())) return;
  O* victim = c.gameObject->getComponent<O>();
  if (!victim) return;
  attacking = true;
  attackTarget() = victim;
  ieAttacking = startRoutine(meleeLoop(Ref<O>(victim)));
}

template <class O, class P>
void Fighter<O, P>::OnCollisionExit(const Collision& c) {
  if (animalType != animal_type::animal || dead || !c.gameObject || !c.gameObject->compareTag(opponentTag())) return;
  O* other = c.gameObject->getComponent<O>();
  if (other && attackTarget().raw() == other) {
    attackTarget().reset();
    attacking = false;
    stopRoutine(ieAttacking);
  }
}

// The first blow lands attack_dur - T after contact (at once when the clip is at least as long as
// the cycle), later ones every attack_dur, or every T when the clip is longer.
template <class O, class P>
Routine Fighter<O, P>::meleeLoop(Ref<O> victim) {
  const float T = clipLength(randomAttack());
  for (;;) {
    double d = attack_dur - T;
    while (d > 0 && victim && !victim->dead) {
      d -= Time::deltaTime();
      co_await next_frame();
    }
    if (!victim || victim->dead || dead) {
      attackTarget().reset();
      attacking = false;
      co_return;
    }
    faceTo(victim->transform().position());
    playClip(randomAttack());
    if (on_mele_attack_target) on_mele_attack_target(&victim->transform());  // e.g. stretching arms
    victim->TakeDamage(damage, false);
    co_await wait(T);
  }
}

// One cycle: a countdown of attack_dur - 0.14 s facing the target (a dead target is replaced at once
// and the countdown restarts), a third of a random attack clip, then the next projectile of the
// rotation leaves the hand. Ends when nobody is left to target.
// A projectile still on its way is never called back to the hand: the countdown goes on until the
// next one of the rotation has arrived. Flights are slow (about 3.3 units a second at 60 frames a
// second) and the field is up to 19 units deep, so taking back the oldest projectile in flight meant
// that between units far enough apart no throw ever arrived and the battle never ended.
template <class O, class P>
Routine Fighter<O, P>::throwLoop() {
  const double delay = 0.14;
  Ref<O> target = nearestOpponent();
  auto nextInFlight = [this] { return !throw_objects_queue.empty() && throw_objects_queue.front()->inFlight(); };
  for (;;) {
    double d = attack_dur - delay;
    bool restart = false;
    while (d > 0 || nextInFlight()) {
      if (!target) co_return;
      if (target->dead) {
        target = nearestOpponent();
        restart = true;
        break;
      }
      d -= Time::deltaTime();
      faceTo(target->transform().position());
      co_await next_frame();
    }
    if (restart) continue;
    const std::vector<O*>* list = opponents();
    if (dead || !list || list->empty()) {
      attacking = false;
      co_return;
    }
    if (!target) co_return;
    if (target->dead) {
      target = nearestOpponent();
      continue;
    }
    const std::string& clip = randomAttack();
    playClip(clip);
    co_await wait(clipLength(clip) / 3.0);
    list = opponents();
    if (dead || !list || list->empty()) {
      attacking = false;
      co_return;
    }
    if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->bowing, 1);
    if (!throw_objects_queue.empty()) {
      P* projectile = throw_objects_queue.front();
      throw_objects_queue.pop_front();
      throw_objects_queue.push_back(projectile);
      Vec3 from = throw_position ? throw_position->position() : transform().position();
      projectile->model = model;
      projectile->SetMove(throwsForAllies(), from, target.get(), damage, throw_speed);
    }
    if (target) faceTo(target->transform().position());
  }
}

template class Fighter<Enemy, ArrowAlly>;
template class Fighter<Ally, ArrowEnemy>;
