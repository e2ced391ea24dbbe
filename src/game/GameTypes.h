#pragma once
// Enumerations shared by the whole game. Their numbers are stored (saved team) and logged, so they
// never change.
#include <cstdint>

// Unit kind: `animal` fights in melee, `human` throws projectiles from where it stands.
enum class animal_type : int32_t { animal = 0, human = 1 };

// Unit tier, e1 = 0 to e15 = 14. Tiers shown to the player and stored as best tiers are 1-based.
enum class evolution : int32_t {
  e1 = 0, e2, e3, e4, e5, e6, e7, e8, e9, e10, e11, e12, e13, e14, e15
};

// Battle result.
enum class winstatus : int32_t { none = 0, win = 1, lose = 2 };
