#pragma once
// The collection: per kind every tier, lowest first, with health and damage; reached tiers show
// their name, the others a lock and "未解锁".
// Row parts by position: health = the text under child 2 of child 1, damage = the text under child 1
// of child 1, unlocked part = child 1, lock = child 2, name = child 3.
// The rows listed in human_items feed the animal lists and those of animal_items the human lists:
// the scene puts each page's rows in the other list so that each page shows its own kind.
#include <vector>

#include "meta/UnitPagesPopup.h"

class DictionaryPopup : public UnitPagesPopup {
 public:
  std::vector<engine::Transform*> human_items, animal_items;
  std::vector<engine::Text*> animal_names, animal_hps, animal_damages;
  std::vector<engine::GameObject*> animal_locks, animal_unlocks;
  std::vector<engine::Text*> human_names, human_hps, human_damages;
  std::vector<engine::GameObject*> human_locks, human_unlocks;

  void Awake() override;
  void OnEnable() override;

 private:
  static void collect(const std::vector<engine::Transform*>& rows, std::vector<engine::Text*>& names,
                      std::vector<engine::Text*>& hps, std::vector<engine::Text*>& damages,
                      std::vector<engine::GameObject*>& locks, std::vector<engine::GameObject*>& unlocks);
};
