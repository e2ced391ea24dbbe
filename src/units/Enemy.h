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
#include "units/Fighter.h"

namespace engine {
class Animator;
class ParticleSystem;
class Image;
class Text;
}  // namespace engine
class Ally;
class ArrowEnemy;

class Enemy : public Fighter<Ally, ArrowEnemy> {
 public:
  std::vector<engine::Text*> txt_moneys;
  std::deque<engine::Text*> txt_moneys_queue;
  engine::Ref<Ally> ally_attack_to;
  engine::Ref<Ally> ally_move_to;
  engine::GameObject* key_drop = nullptr;
  double text_show_at = -1000;

  Enemy() {
    move_speed = 10;
    anim_speed = 1.5f;  // enemies animate half again as fast as allies
  }

  void SetData(const UnitStats& data);
  void StartAttack();
  void TakeDamage(int32_t dmg, bool byArrow);
  void TakeDamageByArrow(int32_t dmg, engine::Vec3 pos);
  void Dead();

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  Ally* AllyGetAllyNearest() const { return nearestOpponent(); }
  // The coin amount one hit of `dmg` pays outside the bonus level.
  static int64_t HitReward(int32_t dmg);

 protected:
  const std::vector<Ally*>* opponents() const override;
  const char* opponentTag() const override { return "ally"; }
  engine::Ref<Ally>& attackTarget() override { return ally_attack_to; }
  engine::Ref<Ally>& moveTarget() override { return ally_move_to; }
  bool throwsForAllies() const override { return false; }

 private:
  engine::Routine StartRoutine();
  engine::Routine ieShowText(int64_t amount);
  engine::Routine keyFlight(engine::Ref<engine::GameObject> key);
};
