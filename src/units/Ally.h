#pragma once
// A player unit. Idles on its grid cell until the battle starts; then a melee unit walks to the
// nearest enemy and strikes it on contact, a ranged unit stands and throws projectiles.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "game/GameTypes.h"
#include "game/UnitStats.h"

namespace engine {
class Animator;
class ParticleSystem;
class Image;
}  // namespace engine
namespace platform {
class Outline;
}
class Enemy;
class ArrowAlly;

class Ally : public engine::Component {
 public:
  animal_type animalType = animal_type::animal;
  ::evolution evolution = ::evolution::e1;
  int32_t hp = 10;
  int32_t curhp = 0;
  int32_t damage = 1;
  float attack_dur = 1;
  float move_speed = 0;
  engine::Transform* body = nullptr;
  engine::Image* hp_fill = nullptr;
  float throw_speed = 1500;
  engine::Transform* throw_position = nullptr;
  std::vector<ArrowAlly*> throw_objects;
  std::deque<ArrowAlly*> throw_objects_queue;
  engine::Animator* anim = nullptr;
  std::string idle, walk, die, victory, fly_up, flying, fly_down;  // clip names; empty = not assigned
  std::vector<std::string> attacks;
  std::vector<engine::ParticleSystem*> atk_pars;
  std::deque<engine::ParticleSystem*> atk_par_queue;
  engine::ParticleSystem* par_appear = nullptr;
  engine::ParticleSystem* par_special_appear = nullptr;
  platform::Outline* outline = nullptr;
  static Ally* current;  // the ally held by the pointer
  bool dead = false;
  bool start_attack = false;
  bool attacking = false;
  bool win = false;
  engine::Transform* grid = nullptr;
  engine::Ref<Enemy> enemy_attack_to;
  engine::Ref<Enemy> enemy_move_to;
  float anim_speed = 1;
  std::function<void(engine::Transform*)> on_mele_attack_target;
  std::function<void()> ondead;
  engine::RoutineHandle ieAttacking;

  void SetData(const UnitStats& data, bool is_merge, bool fromBtnBuy);
  void StartAttack();
  void TakeDamage(int32_t dmg, bool byArrow);
  void TakeDamageByArrow(int32_t dmg, engine::Vec3 pos);
  void Dead();
  void Victory();
  void StartSpecialAppear();
  void EndSpecialAppear();
  void PlayAnimFlyDown();
  void OnMouse();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool wantsPointer() const override { return true; }
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;

  Enemy* getNearestEnemy() const;

 private:
  engine::Routine StartRoutine();
  engine::Routine IENearAttack(engine::Ref<Enemy> enemy);
  engine::Routine IEMeleAttack();
  void playClip(const std::string& clip);
  float clipLength(const std::string& clip) const;
  const std::string& randomAttack() const;
  void playNextHitEffect();
  void setColliders(bool gridCollider);
};
