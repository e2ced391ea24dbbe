/*
 * Creates scene objects through the engine, answers name and tag searches, and runs enable and
 * disable hooks when an object's activity flips. Activity in the hierarchy is a cached value:
 * setActive reads the old one, changes the flag, clears the cache down the subtree and hands the
 * old value to hierarchyActivityChanged, which compares it with the new one. Searches skip objects
 * marked for destruction, because a marked object stays in the engine's list for a while.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/scene/Component.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(this) {}

// Hierarchy links are not touched here: the engine detaches a destroyed tree before freeing it,
// and frees a whole tree at once.
GameObject::~GameObject() { components_.clear(); }

GameObject* GameObject::create(std::string name, Transform* parent) {
  GameObject* o = Engine::instance().newObject(std::move(name));
  // Passing false leaves the local values alone, so the object is placed relative to its parent.
  if (parent) o->transform_.setParent(parent, false);
  return o;
}

GameObject* GameObject::find(std::string_view name) {
  GameObject* found = nullptr;
  Engine::instance().forEachObject([&](GameObject* o) {
    if (!found && !o->destroyPending_ && o->name_ == name && o->activeInHierarchy()) found = o;
  });
  return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Engine::instance().forEachObject([&](GameObject* o) {
    if (!found && !o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy()) found = o;
  });
  return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine::instance().forEachObject([&](GameObject* o) {
    if (!o->destroyPending_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o);
  });
  return out;
}

// Asking the parent fills its cache on the way up. An object switched off itself gets 0 without
// that question, so it can be known under an unknown parent; its 0 holds whatever the ancestors
// do.
void GameObject::computeActiveInHierarchy() const {
  const Transform* p = transform_.parent();
  activeInHierarchy_ = activeSelf_ && (!p || p->gameObject()->activeInHierarchy()) ? 1 : 0;
}

void GameObject::forgetActiveInHierarchy() {
  if (activeInHierarchy_ < 0) return;
  activeInHierarchy_ = -1;
  for (Transform* c : transform_.children()) c->gameObject()->forgetActiveInHierarchy();
}

void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  // Read before the flag changes. It also makes the cache known, without which
  // forgetActiveInHierarchy would stop here and leave descendants with old values.
  bool was = activeInHierarchy();
  activeSelf_ = on;
  forgetActiveInHierarchy();
  hierarchyActivityChanged(was);
}

void GameObject::dontDestroyOnLoad() {
  if (transform_.parent()) transform_.setParent(nullptr, true);
  survives_ = true;
}

void GameObject::attach(std::unique_ptr<Component> c, uint8_t hooks) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->hooks_ = hooks;
  // The size before push_back is the index the new component is about to get.
  noteListener(components_.size(), hooks);
  components_.push_back(std::move(c));
  Engine::instance().componentAttached(raw);
}

void GameObject::noteListener(size_t index, uint8_t hooks) {
  // Index 3 sets bit 3; indices 31 and 40 both set bit 31.
  const uint32_t bit = 1u << std::min<size_t>(index, 31);
  if (hooks & kCollisionHooks) listen_[0] |= bit;
  if (hooks & kTriggerHooks) listen_[1] |= bit;
  if (hooks & kTrigger2DHooks) listen_[2] |= bit;
}

// Removing a component shifts the indices after it, so the bits are rebuilt from zero.
void GameObject::refreshListeners() {
  listen_[0] = listen_[1] = listen_[2] = 0;
  for (size_t i = 0; i < components_.size(); ++i) noteListener(i, components_[i]->hooks_);
}

bool GameObject::isDestroyPending(const Component* c) { return c->destroyPending_; }

const std::vector<GameObject::ClassGroup>& GameObject::componentsByClass() {
  static std::vector<ClassGroup> groups;  // kept across rebuilds, so their storage is reused
  static std::unordered_map<const std::type_info*, size_t> slot;
  static uint64_t version = ~uint64_t{0};
  if (version != componentsVersion_) {
    // Only the members are cleared: slot holds indices into groups, so no group may be removed. A
    // group can therefore be empty, and callers must check for that.
    for (ClassGroup& g : groups) g.members.clear();
    Engine::instance().forEachObject([&](GameObject* o) {
      if (o->destroyPending_) return;
      for (auto& c : o->components_) {
        if (c->destroyPending_) continue;
        const Component& component = *c;  // typeid(*c) calls operator*, which clang warns of
        auto [it, added] = slot.try_emplace(&typeid(component), groups.size());
        if (added) groups.push_back({});
        groups[it->second].members.push_back(c.get());
      }
    });
    version = componentsVersion_;
  }
  return groups;
}

bool GameObject::sceneOrder(const Component* a, const Component* b) {
  if (a->owner_ != b->owner_) return a->owner_->order_ < b->owner_->order_;
  return a->order_ < b->order_;
}

void GameObject::hierarchyActivityChanged(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  // Objects whose activity flips with this one: this and every descendant that is itself active.
  std::vector<Ref<GameObject>> affected;
  // The full list is gathered before a hook runs, since hooks may destroy or move objects while it
  // is being worked through.
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    affected.emplace_back(o);
    auto& ch = o->transform_.children();
    // Pushed in reverse so that the stack pops siblings in their own order, parents before
    // children.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it)
      if ((*it)->gameObject()->activeSelf_) stack.push_back((*it)->gameObject());
  }
  Engine& e = Engine::instance();
  for (auto& ref : affected) {
    GameObject* o = ref.get();
    if (!o || o->destroyPending_) continue;
    // Walk by index: hooks may add components.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->destroyPending_) continue;
      if (now) {
        // A component that was never awoken goes this way even when it is disabled.
        if (!c->awoken_) {
          e.componentAttachedActivated(c);
        } else if (c->enabled_) {
          e.componentEnabled(c);
        }
      } else {
        // Tests enabledCalled_, not enabled_, so that OnDisable only follows an OnEnable that ran.
        if (c->enabledCalled_) e.componentDisabled(c);
        e.stopRoutinesOf(c);
      }
      if (now != o->activeInHierarchy()) return;  // a hook flipped it back; that call handled the rest
    }
  }
}

void destroy(GameObject* obj) {
  if (obj) Engine::instance().markDestroy(obj);
}

void destroy(Component* component) {
  if (component) Engine::instance().markDestroy(component);
}

void destroyImmediate(GameObject* obj) {
  if (obj) Engine::instance().destroyNow(obj);
}

}  // namespace engine
