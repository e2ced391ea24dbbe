/*
 * Routes clones between callers and the pools that made them. Filling a pool records each clone's
 * instance id against the pool's id in dicClones, which Return reads to find the way back.
 */
#include "foundation/ObjectPool.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

ObjectPool* ObjectPool::instance = nullptr;

void ObjectPool::Awake() { instance = this; }

void ObjectPool::Start() {
  for (auto& p : pools) p->InitaPool(&transform(), dicClones);
}

void ObjectPool::OnDestroy() {
  for (auto& p : pools) p->OnDestroy();
  // Cleared only while it still points here, so a newer ObjectPool that took over in Awake stays
  // reachable.
  if (instance == this) instance = nullptr;
}

std::shared_ptr<Pool> ObjectPool::TryAddPoolByScript(std::shared_ptr<Pool> p) {
  for (auto& existing : pools)
    if (existing->go == p->go) {
      engine::Log::warning("existed pool: " + (p->go ? p->go->name : std::string{}));
      // The caller must go on with this pool; the one passed in is neither registered nor filled.
      return existing;
    }
  pools.push_back(p);
  p->InitaPool(&transform(), dicClones);
  return p;
}

engine::GameObject* ObjectPool::Get(const std::shared_ptr<Pool>& p) { return p->Get(&transform(), dicClones); }

void ObjectPool::Return(engine::GameObject* clone, bool deactive) {
  if (!clone) return;
  // Runs before the lookup, so even an object that no pool made loses its tweens.
  engine::tween::kill(clone->transform());
  auto it = dicClones.find(clone->instanceId());
  if (it == dicClones.end()) {
    engine::Log::error(clone->name());
    return;
  }
  for (auto& p : pools)
    if (p->id() == it->second) {
      p->Return(clone, deactive);
      return;
    }
}

void ObjectPool::ReturnAllPool() {
  for (auto& p : pools)
    while (!p->actives.empty()) {
      engine::Ref<engine::GameObject> last = p->actives.back();
      size_t before = p->actives.size();
      if (engine::GameObject* g = last.get()) Return(g, true);
      // A clone destroyed elsewhere (or unknown to the map) cannot go back; drop it from the list.
      if (p->actives.size() == before) p->actives.pop_back();
    }
}
