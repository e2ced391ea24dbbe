#pragma once
// One hand-made bonus layout: a group of the player's units and a group of enemies. The player links
// every unit by sweeping the pointer over them; once all are linked they fly together and fuse into
// one strong animal whose tier follows the number linked. `instance` is the layout being played: the
// bonus level runs exactly while it is set.
#include <vector>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "game/UnitStats.h"

namespace engine {
class LineRenderer;
}
class Ally;
class Enemy;

class LevelBonus : public engine::Component {
 public:
  static LevelBonus* instance;

  engine::LineRenderer* renderer = nullptr;  // the line through the linked units
  std::vector<Ally*> line_allies;            // linked so far, in linking order
  std::vector<Ally*> allies;                 // the layout's units
  std::vector<engine::Vec3> init_poses;      // each unit's world position at creation, child order
  bool merged = false;
  engine::GameObject* ally_merged = nullptr;  // the fused unit (a pooled clone), once made
  engine::Transform* hand = nullptr;          // the pointer hint

  bool Merged() const { return merged; }
  // Tier number (1-based) of the unit fused from n linked units.
  static int fusedTier(int n);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void Merge();

 private:
  // The layout's enemies as they were made, so that a second play of the layout meets them afresh.
  struct EnemyStart {
    Enemy* enemy;
    engine::Vec3 position;
    UnitStats stats;
  };
  std::vector<EnemyStart> enemy_starts_;
  engine::TweenRef handTween_;

  engine::Routine SetUp();
  engine::Routine Fuse(int tier);
};
