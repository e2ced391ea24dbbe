#pragma once
// The stage: enemy spawn slots filled in order, and interchangeable scenery maps (one shown).
#include <deque>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"

class Pool;

class LevelModel;

class Level : public engine::Component {
 public:
  LevelModel* model = nullptr;  // where a tap on the gift is announced (handed by the game scene)
  std::vector<engine::Transform*> slots;
  std::deque<engine::Transform*> queues;
  std::vector<engine::GameObject*> maps;

  void Awake() override;
  // Refills the slot queue and shows maps[map_index], or the last map when the index is beyond them.
  void Reload(int map_index);
  // A clone from the pool, activated, on the next free slot (keeping its own rotation).
  engine::GameObject* Spawn(const std::shared_ptr<Pool>& pool);
  void OnClickGift();
  int shownMap() const;
};
