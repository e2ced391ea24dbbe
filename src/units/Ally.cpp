/*
 * Takes a player unit from its spawn on the grid through being picked up to battle and death, on
 * top of the walking, striking and throwing in Fighter. SetData resets the unit and registers it
 * with the level, StartAttack hands it over to the battle, and hits pass through TakeDamage to
 * Dead. The static current holds the ally last picked up, and start_attack blocks picking up once
 * the battle runs.
 */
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
#include "game/LevelModel.h"
#include "game/SoundControl.h"
#include "platform/Haptics.h"
#include "platform/Outline.h"
#include "units/ArrowAlly.h"
#include "units/Enemy.h"
#include "units/UnitMath.h"

using namespace engine;

Ally* Ally::current = nullptr;

// Relies on component order: the first collider is the grid one, the second the battle one, and
// with both present exactly one is on.
void Ally::setColliders(bool gridCollider) {
  auto colliders = gameObject()->getComponents<Collider>();
  if (colliders.size() > 0) colliders[0]->setEnabled(gridCollider);
  if (colliders.size() > 1) colliders[1]->setEnabled(!gridCollider);
}

const std::vector<Enemy*>* Ally::opponents() const {
  return model ? &model->enemies : nullptr;
}

void Ally::SetData(const UnitStats& data, bool /*is_merge*/, bool fromBtnBuy) {
  if (fromBtnBuy && par_appear) par_appear->Play();
  resetForSpawn(data, 0);
  if (model) model->RegisterAlly(this);
}

void Ally::Start() { startRoutine(StartRoutine()); }

Routine Ally::StartRoutine() {
  findModelParts();
  if (body) outline = body->gameObject()->getComponent<platform::Outline>();
  // If StartAttack ran before Start, the battle collider is already on and must stay so.
  if (!start_attack) setColliders(true);
  co_await next_frame();
  if (anim) anim->speed = anim_speed;
}

void Ally::StartAttack() {
  setColliders(false);
  beginBattle();
}

void Ally::TakeDamage(int32_t dmg, bool) {
  // Hits after health runs out are ignored, so Dead runs once per battle; beginBattle refills
  // curhp.
  if (curhp <= 0) return;
  // In the bonus level allies lose no health, though the bar, effect and vibration still run.
  if (!LevelBonus::instance) curhp -= dmg;
  // The casts avoid integer division, and the clamp covers overkill: 100 hp with curhp at -20
  // gives 0, not -0.2.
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
  // Set first, because the melee and throwing loops in Fighter end on this flag.
  dead = true;
  if (!win) playClip(die);
  if (model) model->AllyGone(this, true);
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->die, 1);
  setBarVisible(false);
  if (body) tween::kill(*body);
  if (ondead) ondead();
}

void Ally::StartSpecialAppear() {
  transform().setLocalScale({0.8f, 0.8f, 0.8f});
  tween::scale(transform(), Vec3::one(), 1.0).delay(2.0).ease(Ease::OutBack);
  if (par_special_appear) par_special_appear->Play();
  setBarVisible(false);
}

void Ally::EndSpecialAppear() { setBarVisible(true); }

void Ally::PlayAnimFlyDown() {
  playClip(fly_down);
  if (outline) outline->setEnabled(false);
  // Back on the grid it is solid again.
  if (!start_attack) setColliders(true);
}

void Ally::OnPointerDown(PointerEventData&) {
  if (!LevelBonus::instance) OnMouse();
}

void Ally::OnPointerEnter(PointerEventData&) {
  if (LevelBonus::instance) OnMouse();
}

void Ally::OnMouse() {
  if (Utils::IsPointerOverUIElement() || start_attack) return;
  // Picking up another ally sends the one held before back to its own cell.
  if (current && current != this && grid) current->transform().setPosition(grid->position());
  current = this;
  // Held above the grid it passes through the others: solid, it would shove them off their cells.
  if (!LevelBonus::instance) {
    auto colliders = gameObject()->getComponents<Collider>();
    if (!colliders.empty()) colliders[0]->setEnabled(false);
  }
  playClip(fly_up);
  if (outline) outline->setEnabled(true);
}

void Ally::OnDestroy() {
  // The static pointer would otherwise outlive the unit and be used by the next OnMouse.
  if (current == this) current = nullptr;
}
