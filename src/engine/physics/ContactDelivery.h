#pragma once
// Hands a contact hook to the components of one object, the way every physics report does:
// only to enabled components of an active object that is not being destroyed, walking a copy so
// that hooks may add, disable or destroy components and objects (even this one) as they run.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

template <class Fn>
void deliverToComponents(const Ref<GameObject>& target, const char* hookName, Fn&& fn) {
  auto receiving = [&]() {
    GameObject* o = target.get();
    return o && !o->destroyPending() && o->activeInHierarchy();
  };
  if (!receiving()) return;
  std::vector<Ref<Component>> list;
  for (auto& c : target.get()->components())
    if (c->isActiveAndEnabled()) list.emplace_back(c.get());
  for (auto& ref : list) {
    if (!receiving()) return;
    Component* c = ref.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    try {
      fn(*c);
    } catch (...) {
      Engine::instance().reportError(hookName, std::current_exception());
    }
  }
}

}  // namespace engine
