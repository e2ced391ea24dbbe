#pragma once
// The scene's owner of all pools: parents their clones and remembers which pool made each clone,
// so a clone goes back without naming its pool.
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "foundation/Pool.h"

class ObjectPool : public engine::Component {
 public:
  static ObjectPool* instance;

  CloneMap dicClones;
  std::vector<std::shared_ptr<Pool>> pools;  // the scene may pre-fill it

  // Registers a pool made at run time; a second pool for the same template logs
  // "existed pool: <template name>" and returns the first one.
  std::shared_ptr<Pool> TryAddPoolByScript(std::shared_ptr<Pool> p);
  engine::GameObject* Get(const std::shared_ptr<Pool>& p);
  // Gives a clone back to the pool that made it; a clone no pool made logs its name as an error.
  void Return(engine::GameObject* clone, bool deactive);
  // Every handed-out clone goes back, newest first, pool by pool.
  void ReturnAllPool();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
