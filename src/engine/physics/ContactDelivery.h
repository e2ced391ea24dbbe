#pragma once
// Hands a contact hook to the components of one object, the way every physics report does:
// only to enabled components of an active object that is not being destroyed. Hooks may add,
// disable or destroy components and objects (even this one) as they run: the walk goes by index
// over the components present at its start and re-checks the object after every hook, so it
// never touches freed memory. Components added by a hook first hear the next report. Only objects
// and components that listen to the report's hook family (ComponentHooks) are visited: the others'
// hooks do nothing.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

template <class Fn>
void deliverToComponents(const Ref<GameObject>& target, uint8_t family, const char* hookName, Fn&& fn) {
  GameObject* o = target.get();
  if (!o || !o->listeners(family) || o->destroyPending() || !o->activeInHierarchy()) return;
  const size_t count = o->components().size();
  for (size_t i = 0; i < count; ++i) {
    // Only listeners are looked at (from index 31 on, each is asked).
    if (!(o->listeners(family) & (1u << std::min<size_t>(i, 31)))) {
      if (i >= 31) return;
      continue;
    }
    const auto& list = o->components();
    if (i >= list.size()) return;  // an immediate destruction swept some away
    Component* c = list[i].get();
    if (!(c->hooks() & family) || !c->isActiveAndEnabled()) continue;
    try {
      fn(*c);
    } catch (...) {
      Engine::instance().reportError(hookName, std::current_exception());
    }
    o = target.get();
    if (!o || o->destroyPending() || !o->activeInHierarchy()) return;
  }
}

}  // namespace engine
