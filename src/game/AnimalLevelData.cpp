/*
 * Looks up a unit's stats by kind and tier, combining the row's hp and damage with the shared
 * attack duration and move speed.
 */
#include "game/AnimalLevelData.h"

#include "engine/core/Log.h"

const std::vector<dic_item>& AnimalLevelData::levelsOf(::animal_type animalType) const {
  return animalType == ::animal_type::human ? human_levels : animal_levels;
}

UnitStats AnimalLevelData::getData(::animal_type animalType, ::evolution evolution) const {
  const std::vector<dic_item>& rows = levelsOf(animalType);
  // A negative tier becomes a huge unsigned index, so the one bounds check below rejects both
  // ends.
  const auto tier = static_cast<size_t>(evolution);
  UnitStats stats;
  if (tier >= rows.size()) {
    engine::Log::error("AnimalLevelData: no row for " +
                       std::string(animalType == ::animal_type::human ? "human" : "animal") + " tier " +
                       std::to_string(static_cast<int>(evolution)));
    return stats;
  }
  stats.hp = rows[tier].hp;
  stats.damage = rows[tier].damage;
  stats.attack_dur = kAttackDur;
  stats.move_speed = kMoveSpeed;
  return stats;
}
