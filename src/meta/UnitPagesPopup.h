#pragma once
// The base of the two unit screens (summon and collection): an animal page and a human page switched
// by tabs, opened with a zoom from 0.2 to 1 in 0.3 s and closed with a shrink to 0.1 in 0.3 s.
#include <initializer_list>
#include <string>

#include "foundation/Popup.h"

namespace engine {
class Text;
}
struct AnimalLevelData;

class UnitPagesPopup : public Popup {
 public:
  const AnimalLevelData* animalLevelData = nullptr;  // the unit tables
  engine::GameObject *animal = nullptr, *human = nullptr;  // the two pages
  engine::GameObject *img_active_animal = nullptr, *img_active_human = nullptr;  // tab highlights

  void Show(std::any data = {}) override;
  void Hide() override;
  void ShowAnimal();
  void ShowHuman();
  // The enemy tab has no page: both pages off, both highlights on.
  void ShowEnemy();

 protected:
  // The transform found by child indices below `t`, or nullptr.
  static engine::Transform* childAt(engine::Transform* t, std::initializer_list<int> path);
  // The first text at or below `t` (inactive ones included), or nullptr.
  static engine::Text* textUnder(engine::Transform* t);
  static engine::GameObject* objectOf(engine::Transform* t);

 public:
  // The shown name of a tier (0-based) of a kind ("animal" or "human"), from the string table.
  static std::string unitName(const std::string& kind, int tier);
};
