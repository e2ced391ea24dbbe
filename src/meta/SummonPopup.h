#pragma once
// The summon screen: per kind, every tier up to one above the best reached, highest first, with
// its health, damage, name and gem price; pressing a row buys a unit of that tier with gems.
// Row parts by position: health = the text under child 2 of child 1, damage = the text under child 1
// of child 1, name = child 2, gem price = child 4, summon marker = child 6.
#include <vector>

#include "meta/UnitPagesPopup.h"

class SummonPopup : public UnitPagesPopup {
 public:
  std::vector<engine::Transform*> animal_items, human_items;  // the rows of each page
  std::vector<engine::Text*> animal_names, animal_hps, animal_damages, animal_gems;
  std::vector<engine::GameObject*> animal_summons;
  std::vector<engine::Text*> human_names, human_hps, human_damages, human_gems;
  std::vector<engine::GameObject*> human_summons;

  void Awake() override;
  void OnEnable() override;
};
