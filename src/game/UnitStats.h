#pragma once
#include <cstdint>

// The stats a unit takes in SetData: (hp, damage, attack_dur, move_speed).
struct UnitStats {
  int32_t hp = 10;
  int32_t damage = 1;
  float attack_dur = 1.3333334f;
  float move_speed = 3.0f;
};
