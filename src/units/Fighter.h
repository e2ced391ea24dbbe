#pragma once
// What allies and enemies share: stats, the model and its clips, hit effects and projectiles in
// rotation, walking to the nearest opponent, the melee loop on contact and the throwing loop.
// Ally and Enemy are the two sides; each adds what only it does (the grid, coins, keys).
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

// The path below a model's animator to the hand bone projectiles leave from.
inline constexpr const char* kHandBonePath =
    "Armature.001/hong/bung/nguc/quai xanh phai/bap tay phai/cang tay phai/ban tay phai/ban tay phai_end";

class LevelModel;

template <class Opponent, class Projectile>
class Fighter : public engine::Component {
 public:
  // The level this unit fights in: it registers there and reports its death (handed by whoever
  // sets the unit up; none outside a level).
  LevelModel* model = nullptr;
  animal_type animalType = animal_type::animal;
  ::evolution evolution = ::evolution::e1;
  int32_t hp = 10;
  int32_t curhp = 0;
  int32_t damage = 1;
  float attack_dur = 1;
  float move_speed = 0;
  float throw_speed = 1500;
  engine::Transform* throw_position = nullptr;
  std::vector<Projectile*> throw_objects;
  std::deque<Projectile*> throw_objects_queue;
  engine::Transform* body = nullptr;
  engine::Image* hp_fill = nullptr;  // its parent object is the whole bar
  std::vector<engine::ParticleSystem*> atk_pars;
  std::deque<engine::ParticleSystem*> atk_par_queue;
  bool dead = false;
  bool start_attack = false;
  bool attacking = false;
  bool win = false;
  engine::Animator* anim = nullptr;
  std::string idle, walk, die, victory;  // clip names; empty = not assigned
  std::vector<std::string> attacks;
  float anim_speed = 1;
  std::function<void(engine::Transform*)> on_mele_attack_target;
  std::function<void()> ondead;
  engine::RoutineHandle ieAttacking;
  // Where the nearest-opponent position cache last listed this unit (see units/PositionCache.h).
  size_t positionSlot = 0;
  uint64_t positionTake = 0;

  void Victory();
  void Update() override;
  void OnCollisionStay(const engine::Collision& c) override;
  void OnCollisionExit(const engine::Collision& c) override;

 protected:
  // The living registry of the other side, the tag of its objects, this side's melee victim and
  // walking goal (the fields carry each side's own names).
  virtual const std::vector<Opponent*>* opponents() const = 0;
  virtual const char* opponentTag() const = 0;
  virtual engine::Ref<Opponent>& attackTarget() = 0;
  virtual engine::Ref<Opponent>& moveTarget() = 0;
  virtual bool throwsForAllies() const = 0;

  Opponent* nearestOpponent() const;
  // SetData's common steps: stats, full bar, throw speed 200, routines stopped, flags cleared,
  // idle from the start, body turned to `bodyYaw`, projectiles returned.
  void resetForSpawn(const UnitStats& data, float bodyYaw);
  // The first activation's common steps: animator, hand bone, rotations.
  void findModelParts();
  // StartAttack's common steps; a ranged unit starts throwing.
  void beginBattle();
  void setBarVisible(bool on);
  void playClip(const std::string& clip);
  float clipLength(const std::string& clip) const;
  const std::string& randomAttack() const;
  void playNextHitEffect();
  void faceTo(engine::Vec3 target);

  engine::Routine meleeLoop(engine::Ref<Opponent> victim);
  engine::Routine throwLoop();
};
