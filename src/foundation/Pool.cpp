/*
 * Recycles clones of a template: Get moves the head of deactives to actives, and Return appends
 * the clone to deactives again. makeClone serves both the initial fill and a Get that finds
 * nothing available.
 */
#include "foundation/Pool.h"

#include <algorithm>

#include "engine/tween/Tween.h"

using engine::GameObject;
using engine::Ref;

// Shared by every Pool, so ids differ and can stand for the pool in a CloneMap.
static int32_t g_nextPoolId = 1;

Pool::Pool(std::string n, engine::TemplatePtr g, int32_t c) : name(std::move(n)), go(std::move(g)), count(c), id_(g_nextPoolId++) {}

void Pool::makeClone(engine::Transform* container, CloneMap& dicClones) {
  GameObject* clone = engine::instantiate(go, container);
  if (!clone) return;
  clone->transform().setLocalScale(engine::Vec3::one());
  // The suffix is the number of clones so far: an initial fill of 3 gives 0, 1 and 2, and a fourth
  // made on demand gets 3.
  clone->setName(clone->name() + std::to_string(actives.size() + deactives.size()));
  deactives.emplace_back(clone);
  dicClones[clone->instanceId()] = id_;
}

void Pool::InitaPool(engine::Transform* container, CloneMap& dicClones) {
  actives.clear();
  deactives.clear();
  for (int32_t i = 0; i < count; ++i) makeClone(container, dicClones);
}

GameObject* Pool::Get(engine::Transform* container, CloneMap& dicClones) {
  if (deactives.empty()) makeClone(container, dicClones);
  // Still empty only if instantiate gave nothing.
  if (deactives.empty()) return nullptr;
  Ref<GameObject> head = deactives.front();
  deactives.pop_front();
  actives.push_back(head);
  return head.get();
}

void Pool::Return(GameObject* clone, bool deactive) {
  if (deactive && clone) clone->setActive(false);
  auto it = std::find_if(actives.begin(), actives.end(), [clone](const Ref<GameObject>& r) { return r.raw() == clone; });
  if (it != actives.end()) actives.erase(it);
  deactives.emplace_back(clone);
}

void Pool::OnDestroy() {
  for (auto& r : actives)
    if (GameObject* g = r.get()) engine::tween::kill(g->transform());
  for (auto& r : deactives)
    if (GameObject* g = r.get()) engine::tween::kill(g->transform());
}
