#pragma once
// What the unit templates are made of, per kind, from content/templates.json. Allies and enemies
// of a kind share one description; tiers differ only in scale (and in stats, from the unit table).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/GameTypes.h"

struct ClipData {
  std::string name;
  float length = 0;  // seconds, > 0
};

struct UnitTemplateData {
  ClipData idle, walk, die, victory, fly_up, flying, fly_down;
  std::vector<ClipData> attacks;  // at least one; one is drawn per blow or throw
  int projectiles = 0;      // projectile objects each unit owns (>= 1 for the ranged kind)
  int hit_effects = 1;      // hit-effect particle systems, used in rotation (>= 1)
  int floating_texts = 1;   // coin texts of an enemy, used in rotation (>= 1)
  bool hand_bone = false;   // the model has the hand bone projectiles leave from
  float grid_collider_radius = 0.8f;    // the collider picked by the pointer on the grid, at scale 1
  float battle_collider_radius = 0.5f;  // the contact collider in battle, at scale 1
  float hp_bar_height = 2.0f;           // health bar above the feet, at scale 1
  float projectile_radius = 0.25f;      // trigger radius of a projectile
  engine::Color ally_color;
  engine::Color enemy_color;
  std::vector<float> scale;  // per tier, 15 entries > 0
  // Optional "long_arm": the model has stretchable arms, with the seconds of one stretch per arm.
  bool long_arm = false;
  float left_arm_duration = 0.25f, right_arm_duration = 0.25f;
};

struct TemplateData {
  UnitTemplateData animal;
  UnitTemplateData human;

  const UnitTemplateData& of(::animal_type kind) const { return kind == ::animal_type::human ? human : animal; }
};
