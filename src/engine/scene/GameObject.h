#pragma once
// A scene object: name, tag, layer, active flag, a transform in the hierarchy, and components.
// The engine owns every object; code holds raw pointers within a frame and Ref<> across frames.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/ComponentCast.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Engine;
class Collider;
class Collider2D;
struct Collision;

// Hooks a component class overrides, found from its type when it is added: the frame loop calls
// Update and LateUpdate only on components that have them, and the physics worlds hand a family
// of contact reports only to objects and components that listen to it (the others' hooks do
// nothing).
enum ComponentHooks : uint8_t {
  kCollisionHooks = 1,
  kTriggerHooks = 2,
  kTrigger2DHooks = 4,
  kUpdateHook = 8,
  kLateUpdateHook = 16,
};

template <class T>
constexpr uint8_t hooksOf() {
  using C = void (Component::*)(const Collision&);
  using Tr = void (Component::*)(Collider&);
  using Tr2 = void (Component::*)(Collider2D&);
  using F = void (Component::*)();
  // &T::hook names Component's own member, of that exact type, unless a class on the way overrides it.
  constexpr bool collision = !std::is_same_v<decltype(&T::OnCollisionEnter), C> ||
                             !std::is_same_v<decltype(&T::OnCollisionStay), C> ||
                             !std::is_same_v<decltype(&T::OnCollisionExit), C>;
  constexpr bool trigger = !std::is_same_v<decltype(&T::OnTriggerEnter), Tr> ||
                           !std::is_same_v<decltype(&T::OnTriggerStay), Tr> ||
                           !std::is_same_v<decltype(&T::OnTriggerExit), Tr>;
  constexpr bool trigger2D = !std::is_same_v<decltype(&T::OnTriggerEnter2D), Tr2> ||
                             !std::is_same_v<decltype(&T::OnTriggerStay2D), Tr2> ||
                             !std::is_same_v<decltype(&T::OnTriggerExit2D), Tr2>;
  constexpr bool update = !std::is_same_v<decltype(&T::Update), F>;
  constexpr bool lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), F>;
  return static_cast<uint8_t>((collision ? kCollisionHooks : 0) | (trigger ? kTriggerHooks : 0) |
                              (trigger2D ? kTrigger2DHooks : 0) | (update ? kUpdateHook : 0) |
                              (lateUpdate ? kLateUpdateHook : 0));
}

class GameObject : public Object {
 public:
  // Creates an object in the running engine, active, under parent (or at the root).
  static GameObject* create(std::string name, Transform* parent = nullptr);
  // First active object with that name, in creation order.
  static GameObject* find(std::string_view name);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
  // Every active component of type T in creation order (includeInactive for all).
  template <class T>
  static std::vector<T*> findObjectsOfType(bool includeInactive = false);
  template <class T>
  static T* findObjectOfType(bool includeInactive = false);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Active itself and all its ancestors. Cached; setActive and setParent mark the subtree unknown.
  bool activeInHierarchy() const {
    if (activeInHierarchy_ < 0) computeActiveInHierarchy();
    return activeInHierarchy_ > 0;
  }
  void setActive(bool on);

  // Survives the next scene loads (only root objects can; a child is moved to the root).
  void dontDestroyOnLoad();
  bool survivesSceneLoad() const { return survives_; }
  bool destroyPending() const { return destroyPending_; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    attach(std::move(c), hooksOf<T>());
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !isDestroyPending(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    appendComponents<T>(out);
    return out;
  }
  // Depth first, this object first; inactive objects only when includeInactive.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    collectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Which components listen to a contact hook family (one ComponentHooks bit): bit i for the
  // component at index i; bit 31 for any at index 31 or later (each to be asked).
  uint32_t listeners(uint8_t family) const {
    return family == kCollisionHooks ? listen_[0] : family == kTriggerHooks ? listen_[1] : family == kTrigger2DHooks ? listen_[2] : 0;
  }

  // Changes whenever a component is added or removed anywhere, or an object changes parent: only
  // then can what getComponentInParent finds change, so lookups may be cached against it.
  static uint64_t structureVersion() { return structureVersion_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Component;
  explicit GameObject(std::string name);

  void attach(std::unique_ptr<Component> c, uint8_t hooks);
  // The listener bits again, after components were removed.
  void refreshListeners();
  void noteListener(size_t index, uint8_t hooks);
  static bool isDestroyPending(const Component* c);
  // Runs the enable/disable hooks after this object's activity in the hierarchy may have changed.
  void hierarchyActivityChanged(bool wasActive);
  void computeActiveInHierarchy() const;
  // An unknown object's descendants are all unknown (an object is computed after its parent), so
  // the walk stops at the first unknown one.
  void forgetActiveInHierarchy();
  static void structureChanged() { ++structureVersion_; }
  // A component was added or removed (or the whole scene goes): also a structure change, and the
  // only kind that changes the lists of components by type (their order is creation order,
  // whatever the parents), so those lists survive re-parenting.
  static void componentsChanged() {
    ++structureVersion_;
    ++componentsVersion_;
  }
  static inline uint64_t componentsVersion_ = 0;
  template <class T>
  static const std::vector<Ref<T>>& allOfType();
  // Every live component grouped by its concrete class, each group in scene order (objects in
  // creation order, then their components in order); rebuilt once per change of components, shared
  // by every allOfType, which then asks each class, not each component, whether it is a T.
  struct ClassGroup {
    std::vector<Component*> members;
  };
  static const std::vector<ClassGroup>& componentsByClass();
  static bool sceneOrder(const Component* a, const Component* b);
  static inline uint64_t structureVersion_ = 0;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    appendComponents<T>(out);
    for (Transform* c : transform_.children()) c->gameObject()->collectInChildren<T>(out, includeInactive);
  }
  template <class T, class Out>
  void appendComponents(Out& out) const {
    for (auto& c : components_)
      if (auto* t = componentAs<T>(c.get()); t && !isDestroyPending(c.get())) out.emplace_back(t);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  mutable int8_t activeInHierarchy_ = -1;  // -1 unknown, else 0 or 1
  bool survives_ = false;
  bool destroyPending_ = false;
  uint32_t listen_[3] = {0, 0, 0};  // collision, trigger, 2-D trigger
  uint64_t order_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

void destroy(GameObject* obj);              // at the end of the frame
void destroy(Component* component);         // at the end of the frame
void destroyImmediate(GameObject* obj);     // now (not while the engine walks that object)

}  // namespace engine

#include "engine/core/Engine.h"

namespace engine {
// Every component of type T, in object creation order, found again only after a component was
// added or removed: which objects are destroyed or active is looked at on each call.
template <class T>
const std::vector<Ref<T>>& GameObject::allOfType() {
  static std::vector<Ref<T>> all;
  static uint64_t version = ~uint64_t{0};
  if (version != componentsVersion_) {
    static std::vector<Component*> found;
    found.clear();
    size_t groups = 0;
    for (const ClassGroup& g : componentsByClass()) {
      if (g.members.empty() || !componentAs<T>(g.members.front())) continue;
      found.insert(found.end(), g.members.begin(), g.members.end());
      groups++;
    }
    if (groups > 1) std::sort(found.begin(), found.end(), sceneOrder);
    all.clear();
    for (Component* c : found) all.emplace_back(componentAs<T>(c));
    version = componentsVersion_;
  }
  return all;
}
template <class T>
std::vector<T*> GameObject::findObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (const Ref<T>& ref : allOfType<T>()) {
    T* t = ref.get();
    if (!t) continue;
    const GameObject* o = t->gameObject();
    if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
    out.push_back(t);
  }
  return out;
}
template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
  for (const Ref<T>& ref : allOfType<T>()) {
    T* t = ref.get();
    if (!t) continue;
    const GameObject* o = t->gameObject();
    if (o->destroyPending_ || (!includeInactive && !o->activeInHierarchy())) continue;
    return t;
  }
  return nullptr;
}
}  // namespace engine
