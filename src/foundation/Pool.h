#pragma once
// One pool of clones of one template. Clones are handed out first in, first out, and only ever
// grow in number: nothing is destroyed by a pool.
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

// Which pool (by its id) made each clone (by its instance id).
using CloneMap = std::unordered_map<int32_t, int32_t>;

class Pool {
 public:
  Pool(std::string name, engine::TemplatePtr go, int32_t count);

  std::string name;
  engine::TemplatePtr go;
  int32_t count;
  std::vector<engine::Ref<engine::GameObject>> actives;    // handed out, in hand-out order
  std::deque<engine::Ref<engine::GameObject>> deactives;   // available, first in first out

  int32_t id() const { return id_; }

  // Makes `count` clones under container.
  void InitaPool(engine::Transform* container, CloneMap& dicClones);
  // The head of the available clones, making one first when none is available. Handed out as it is:
  // the caller activates and places it.
  engine::GameObject* Get(engine::Transform* container, CloneMap& dicClones);
  // Back to the tail of the available clones; deactivated when `deactive`. A second return of the
  // same clone is not detected (it would be queued twice).
  void Return(engine::GameObject* clone, bool deactive);
  // Kills the tweens of every clone that still exists.
  void OnDestroy();

 private:
  void makeClone(engine::Transform* container, CloneMap& dicClones);
  int32_t id_;
};
