#pragma once
// An enemy unit: mirrors the ally with the sides swapped. Every hit it takes pays the player coins
// and shows a floating "$" amount; the first use of a pooled enemy may carry a key it drops on death.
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
class Text;
}  // namespace engine
class Ally;
class ArrowEnemy;

class Enemy : public engine::Component {
 public:
  animal_type animalType = animal_type::animal;
  ::evolution evolution = ::evolution::e1;
  int32_t hp = 10;
  int32_t curhp = 0;
  int32_t damage = 1;
  float attack_dur = 1;
  float move_speed = 10;
  float throw_speed = 1500;
  engine::Transform* throw_position = nullptr;
  std::vector<ArrowEnemy*> throw_objects;
  std::deque<ArrowEnemy*> throw_objects_queue;
  engine::Transform* body = nullptr;
  engine::Image* hp_fill = nullptr;
  std::vector<engine::Text*> txt_moneys;
  std::deque<engine::Text*> txt_moneys_queue;
  std::vector<engine::ParticleSystem*> atk_pars;
  std::deque<engine::ParticleSystem*> atk_par_queue;
  bool dead = false;
  bool start_attack = false;
  bool attacking = false;
  engine::Animator* anim = nullptr;
  std::string idle, walk, die, victory;
  std::vector<std::string> attacks;
  engine::Ref<Ally> ally_attack_to;
  engine::Ref<Ally> ally_move_to;
  bool win = false;
  float anim_speed = 1.5f;
  std::function<void(engine::Transform*)> on_mele_attack_target;
  std::function<void()> ondead;
  engine::GameObject* key_drop = nullptr;
  double text_show_at = -1000;
  engine::RoutineHandle ieAttacking;

  void SetData(const UnitStats& data);
  void StartAttack();
  void TakeDamage(int32_t dmg, bool byArrow);
  void TakeDamageByArrow(int32_t dmg, engine::Vec3 pos);
  void Dead();
  void Victory();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;

  Ally* AllyGetAllyNearest() const;
  // The coin amount one hit of `dmg` pays outside the bonus level.
  static int64_t HitReward(int32_t dmg);

 private:
  engine::Routine StartRoutine();
  engine::Routine IEAttack(engine::Ref<Ally> ally);
  engine::Routine IEMeleAttack();
  engine::Routine ieShowText(int64_t amount);
  engine::Routine keyFlight(engine::Ref<engine::GameObject> key);
  void playClip(const std::string& clip);
  float clipLength(const std::string& clip) const;
  const std::string& randomAttack() const;
  void playNextHitEffect();
  engine::Transform* keyHome_ = nullptr;
};
