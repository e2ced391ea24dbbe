#pragma once
// The summon screen: per kind, every tier up to one above the best reached, highest first, with
// its health, damage, name and gem price; pressing a row buys a unit of that tier with gems.
// Row parts by position: health = the text under child 2 of child 1, damage = the text under child 1
// of child 1, name = child 2, gem price = child 4, summon marker = child 6.
#include <vector>

#include "foundation/Popup.h"

namespace engine {
class Text;
}
struct AnimalLevelData;

// The zoom of the two unit screens: open from 0.2 to 1 in 0.3 s, close to 0.1 in 0.3 s.
class ZoomPopup : public Popup {
 public:
  void Show(std::any data = {}) override;
  void Hide() override;
};

class SummonPopup : public ZoomPopup {
 public:
  const AnimalLevelData* animalLevelData = nullptr;  // the unit tables
  engine::GameObject *animal = nullptr, *human = nullptr;  // the two pages
  engine::GameObject *img_active_animal = nullptr, *img_active_human = nullptr;
  std::vector<engine::Transform*> animal_items, human_items;  // the rows of each page
  std::vector<engine::Text*> animal_names, animal_hps, animal_damages, animal_gems;
  std::vector<engine::GameObject*> animal_summons;
  std::vector<engine::Text*> human_names, human_hps, human_damages, human_gems;
  std::vector<engine::GameObject*> human_summons;

  void Awake() override;
  void OnEnable() override;
  void ShowAnimal();
  void ShowHuman();
  void ShowEnemy();
};
