#pragma once
// Hands a contact hook to the components of one object, the way every physics report does:
// only to enabled components of an active object that is not being destroyed. Hooks may add,
// disable or destroy components and objects (even this one) as they run: the walk goes by index
// over the components present at its start and re-checks the object after every hook, so it
// never touches freed memory. Components added by a hook first hear the next report. Only objects
// and components that listen to the report's hook family (ComponentHooks) are visited: the others'
// hooks do nothing.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// `current()` gives the object again after a hook, or null once it has been freed.
template <class Current, class Fn>
void deliverLoop(GameObject* o, uint8_t family, const char* hookName, Current&& current, Fn&& fn) {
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
    o = current();
    if (!o || o->destroyPending() || !o->activeInHierarchy()) return;
  }
}

template <class Fn>
void deliverToComponents(const Ref<GameObject>& target, uint8_t family, const char* hookName, Fn&& fn) {
  deliverLoop(target.get(), family, hookName, [&] { return target.get(); }, std::forward<Fn>(fn));
}

// The same for an object known alive with nothing freed since: no handle is taken. Should a hook
// free anything, the object is looked for among the engine's live objects.
template <class Fn>
void deliverToComponents(GameObject* o, uint8_t family, const char* hookName, Fn&& fn) {
  if (!o) return;
  const int32_t id = o->instanceId();
  uint64_t seen = Object::freedCount();
  auto current = [&]() -> GameObject* {
    if (Object::freedCount() == seen) return o;
    if (!Engine::instance().holdsObject(o, id)) return nullptr;
    seen = Object::freedCount();
    return o;
  };
  deliverLoop(o, family, hookName, current, std::forward<Fn>(fn));
}

}  // namespace engine
