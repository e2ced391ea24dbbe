#include "units/Ally.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"
#include "game/LevelBonus.h"
#include "game/LevelControl.h"
#include "game/SoundControl.h"
#include "platform/Haptics.h"
#include "platform/Outline.h"
#include "units/ArrowAlly.h"
#include "units/Enemy.h"
#include "units/UnitMath.h"

using namespace engine;

Ally* Ally::current = nullptr;

static constexpr const char* kHandBone =
    "Armature.001/hong/bung/nguc/quai xanh phai/bap tay phai/cang tay phai/ban tay phai/ban tay phai_end";

void Ally::playClip(const std::string& clip) {
  if (anim && !clip.empty()) anim->Play(clip);
}

float Ally::clipLength(const std::string& clip) const { return anim ? anim->clipLength(clip) : 0.0f; }

const std::string& Ally::randomAttack() const {
  static const std::string none;
  if (attacks.empty()) return none;
  return attacks[static_cast<size_t>(Random::Range(0, static_cast<int>(attacks.size())))];
}

void Ally::playNextHitEffect() {
  if (atk_par_queue.empty()) return;
  ParticleSystem* p = atk_par_queue.front();
  atk_par_queue.pop_front();
  atk_par_queue.push_back(p);
  p->Play();
}

void Ally::setColliders(bool gridCollider) {
  auto colliders = gameObject()->getComponents<Collider>();
  if (colliders.size() > 0) colliders[0]->setEnabled(gridCollider);
  if (colliders.size() > 1) colliders[1]->setEnabled(!gridCollider);
}

Enemy* Ally::getNearestEnemy() const {
  if (!LevelControl::instance) return nullptr;
  return units::Nearest(LevelControl::instance->enemies, transform().position());
}

void Ally::SetData(const UnitStats& data, bool /*is_merge*/, bool fromBtnBuy) {
  if (fromBtnBuy && par_appear) par_appear->Play();
  hp = data.hp;
  damage = data.damage;
  attack_dur = data.attack_dur;
  move_speed = data.move_speed;
  if (hp_fill) {
    hp_fill->fillAmount = 1;
    if (Transform* bar = hp_fill->transform().parent()) bar->gameObject()->setActive(true);
  }
  throw_speed = 200;
  stopAllRoutines();
  enemy_move_to.reset();
  enemy_attack_to.reset();
  dead = start_attack = attacking = win = false;
  if (anim) {
    anim->Rebind();
    playClip(idle);
  }
  if (body) body->setEulerAngles({0, 0, 0});
  for (ArrowAlly* a : throw_objects) a->Return();
  if (LevelControl::instance) LevelControl::instance->AddAlly(this);
}

void Ally::Start() { startRoutine(StartRoutine()); }

Routine Ally::StartRoutine() {
  if (body && body->childCount() > 0) anim = body->getChild(0)->gameObject()->getComponentInChildren<Animator>(true);
  if (body) outline = body->gameObject()->getComponent<platform::Outline>();
  throw_position = nullptr;
  if (anim) throw_position = anim->transform().find(kHandBone);
  if (!throw_position) throw_position = body;
  throw_objects_queue.assign(throw_objects.begin(), throw_objects.end());
  atk_par_queue.assign(atk_pars.begin(), atk_pars.end());
  if (!start_attack) setColliders(true);
  co_await next_frame();
  if (anim) anim->speed = anim_speed;
}

void Ally::StartAttack() {
  dead = false;
  start_attack = true;
  curhp = hp;
  setColliders(false);
  if (animalType == animal_type::human) startRoutine(IEMeleAttack());
}

void Ally::Update() {
  if (!start_attack || attacking || dead || animalType != animal_type::animal) return;
  Enemy* target = getNearestEnemy();
  enemy_move_to = target;
  if (!target) return;
  playClip(walk);
  Vec3 to = target->transform().position();
  units::FaceTo(body, transform().position(), to);
  transform().setPosition(Vec3::moveTowards(transform().position(), to, move_speed * static_cast<float>(Time::deltaTime())));
}

void Ally::OnCollisionStay(const Collision& c) {
  if (animalType != animal_type::animal || dead || attacking || !c.gameObject || !c.gameObject->compareTag("enemy")) return;
  Enemy* e = c.gameObject->getComponent<Enemy>();
  if (!e) return;
  attacking = true;
  enemy_attack_to = e;
  ieAttacking = startRoutine(IENearAttack(Ref<Enemy>(e)));
}

void Ally::OnCollisionExit(const Collision& c) {
  if (animalType != animal_type::animal || dead || !c.gameObject || !c.gameObject->compareTag("enemy")) return;
  Enemy* e = c.gameObject->getComponent<Enemy>();
  if (e && enemy_attack_to.raw() == e) {
    enemy_attack_to.reset();
    attacking = false;
    stopRoutine(ieAttacking);
  }
}

Routine Ally::IENearAttack(Ref<Enemy> enemy) {
  const float T = clipLength(randomAttack());
  for (;;) {
    double d = attack_dur - T;
    while (d > 0 && enemy && !enemy->dead) {
      d -= Time::deltaTime();
      co_await next_frame();
    }
    if (!enemy || enemy->dead || dead) {
      enemy_attack_to.reset();
      attacking = false;
      co_return;
    }
    units::FaceTo(body, transform().position(), enemy->transform().position());
    playClip(randomAttack());
    enemy->TakeDamage(damage, false);
    co_await wait(T);
  }
}

Routine Ally::IEMeleAttack() {
  const double delay = 0.14;
  Ref<Enemy> target = getNearestEnemy();
  for (;;) {
    double d = attack_dur - delay;
    bool restart = false;
    while (d > 0) {
      if (!target) co_return;
      if (target->dead) {
        target = getNearestEnemy();
        restart = true;
        break;
      }
      d -= Time::deltaTime();
      units::FaceTo(body, transform().position(), target->transform().position());
      co_await next_frame();
    }
    if (restart) continue;
    LevelControl* lc = LevelControl::instance;
    if (dead || !lc || lc->enemies.empty()) {
      attacking = false;
      co_return;
    }
    // Back to the countdown, which ends the loop when nobody is left to target.
    if (!target) co_return;
    if (target->dead) {
      target = getNearestEnemy();
      continue;
    }
    const std::string& clip = randomAttack();
    playClip(clip);
    co_await wait(clipLength(clip) / 3.0);
    lc = LevelControl::instance;
    if (dead || !lc || lc->enemies.empty()) {
      attacking = false;
      co_return;
    }
    if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->bowing, 1);
    if (!throw_objects_queue.empty()) {
      ArrowAlly* arrow = throw_objects_queue.front();
      throw_objects_queue.pop_front();
      throw_objects_queue.push_back(arrow);
      Vec3 from = throw_position ? throw_position->position() : transform().position();
      arrow->SetMove(true, from, target.get(), damage, throw_speed);
    }
    if (target) units::FaceTo(body, transform().position(), target->transform().position());
  }
}

void Ally::TakeDamage(int32_t dmg, bool) {
  if (curhp <= 0) return;
  if (!LevelBonus::instance) curhp -= dmg;
  if (hp_fill) tween::fillAmount(*hp_fill, std::clamp(static_cast<float>(curhp) / static_cast<float>(hp), 0.0f, 1.0f), 0.2);
  if (curhp <= 0) Dead();
  playNextHitEffect();
  platform::Haptics::Vibrate(100);
}

void Ally::TakeDamageByArrow(int32_t dmg, Vec3) {
  TakeDamage(dmg, false);
  playNextHitEffect();
}

void Ally::Dead() {
  dead = true;
  if (!win) playClip(die);
  if (LevelControl::instance) LevelControl::instance->RemoveAlly(this, true);
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->die, 1);
  if (hp_fill)
    if (Transform* bar = hp_fill->transform().parent()) bar->gameObject()->setActive(false);
  if (body) tween::kill(*body);
  if (ondead) ondead();
}

void Ally::Victory() {
  win = true;
  if (!victory.empty()) playClip(victory);
}

void Ally::StartSpecialAppear() {
  transform().setLocalScale({0.8f, 0.8f, 0.8f});
  tween::scale(transform(), Vec3::one(), 1.0).delay(2.0).ease(Ease::OutBack);
  if (par_special_appear) par_special_appear->Play();
  if (hp_fill)
    if (Transform* bar = hp_fill->transform().parent()) bar->gameObject()->setActive(false);
}

void Ally::EndSpecialAppear() {
  if (hp_fill)
    if (Transform* bar = hp_fill->transform().parent()) bar->gameObject()->setActive(true);
}

void Ally::PlayAnimFlyDown() {
  playClip(fly_down);
  if (outline) outline->setEnabled(false);
}

void Ally::OnPointerDown(PointerEventData&) {
  if (!LevelBonus::instance) OnMouse();
}

void Ally::OnPointerEnter(PointerEventData&) {
  if (LevelBonus::instance) OnMouse();
}

void Ally::OnMouse() {
  if (Utils::IsPointerOverUIElement() || start_attack) return;
  if (current && current != this && grid) current->transform().setPosition(grid->position());
  current = this;
  playClip(fly_up);
  if (outline) outline->setEnabled(true);
}

void Ally::OnDestroy() {
  if (current == this) current = nullptr;
}
