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
#include "units/Fighter.h"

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

class Ally : public Fighter<Enemy, ArrowAlly> {
 public:
  std::string fly_up, flying, fly_down;  // `flying` is not played by this component
  engine::ParticleSystem* par_appear = nullptr;
  engine::ParticleSystem* par_special_appear = nullptr;
  platform::Outline* outline = nullptr;
  static Ally* current;  // the ally held by the pointer
  engine::Transform* grid = nullptr;
  engine::Ref<Enemy> enemy_attack_to;
  engine::Ref<Enemy> enemy_move_to;

  void SetData(const UnitStats& data, bool is_merge, bool fromBtnBuy);
  void StartAttack();
  void TakeDamage(int32_t dmg, bool byArrow);
  void TakeDamageByArrow(int32_t dmg, engine::Vec3 pos);
  void Dead();
  void StartSpecialAppear();
  void EndSpecialAppear();
  void PlayAnimFlyDown();
  void OnMouse();

  void Start() override;
  void OnDestroy() override;
  bool wantsPointer() const override { return true; }
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerEnter(engine::PointerEventData&) override;

  Enemy* getNearestEnemy() const { return nearestOpponent(); }

 protected:
  const std::vector<Enemy*>* opponents() const override;
  const char* opponentTag() const override { return "enemy"; }
  engine::Ref<Enemy>& attackTarget() override { return enemy_attack_to; }
  engine::Ref<Enemy>& moveTarget() override { return enemy_move_to; }
  bool throwsForAllies() const override { return true; }

 private:
  engine::Routine StartRoutine();
  void setColliders(bool gridCollider);
};
