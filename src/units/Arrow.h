#pragma once
// A thrown projectile: steers every frame toward a point 3 units below its target's health bar,
// retargets when the target dies, and on touching a living opponent deals its damage once,
// freezes, shrinks and hides. ArrowAlly targets enemies; ArrowEnemy targets allies.
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"

class LevelModel;

namespace engine {
class ParticleSystem;
class Rigidbody;
class Collider;
}  // namespace engine

template <class Target>
class Arrow : public engine::Component {
 public:
  LevelModel* model = nullptr;  // the thrower's level: where its opponents are listed
  int32_t damage = 0;
  bool allyteam = true;
  bool trigger_target = false;
  float speed = 0;
  engine::ParticleSystem* smoke = nullptr;
  engine::Ref<Target> target;
  engine::Rigidbody* rig = nullptr;
  engine::Vec3 scale = engine::Vec3::one();

  void SetMove(bool allyteam, engine::Vec3 startpos, Target* target, int32_t damage, float speed);
  void Return();
  // Launched and not yet arrived: shown and no hit taken yet.
  bool inFlight() const { return gameObject()->activeSelf() && !trigger_target; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  virtual Target* nearestOpponent() const = 0;
  virtual const char* opponentTag() const = 0;

 private:
  engine::Routine shrinkAndHide();
};

class Enemy;
class Ally;

class ArrowAlly : public Arrow<Enemy> {
 protected:
  Enemy* nearestOpponent() const override;
  const char* opponentTag() const override { return "enemy"; }
};
