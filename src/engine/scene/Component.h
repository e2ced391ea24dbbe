#pragma once
// A behaviour attached to a scene object. The engine calls the hooks below; a component is in the
// per-frame update list only while it is enabled and its object is active in the hierarchy.
//
// Hook order for one component: Awake (once, when its object is first active) -> OnEnable ->
// Start (once, at the start of the first frame after it was enabled, before its first Update) ->
// Update every frame -> OnDisable (when disabled or its object deactivated) -> OnDestroy.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Collision;

struct PointerEventData {
  Vec2 position;        // screen pixels, origin at the top-left
  int button = 0;       // 0 primary
  GameObject* pressTarget = nullptr;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool compareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyPending() const { return destroyPending_; }

  template <class T>
  T* getComponent() const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;

  // Starts a timed routine owned by this component. It runs at once up to its first wait, then from
  // the frame loop. It stops when this object is deactivated or destroyed, or on request.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(const RoutineHandle& handle);
  void stopAllRoutines();

  // Engine hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame loop calls these only on components whose class overrides them (see hooksOf).
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Pointer hooks: UI elements receive them through the UI raycast, world objects with a collider
  // through a ray from the camera. wantsPointer() tells the dispatcher that this component takes them.
  virtual bool wantsPointer() const { return false; }
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}

  // Physics hooks.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}

  // Creation order; the update order of the frame loop.
  uint64_t order() const { return order_; }
  // The ComponentHooks this component's class overrides.
  uint8_t hooks() const { return hooks_; }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  uint64_t order_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyPending_ = false;
  bool destroyedHookRan_ = false;
  uint8_t hooks_ = 0xff;  // set when added
  int routineCount_ = 0;
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
// Inline: both are asked for every candidate of per-frame scans.
inline Transform& Component::transform() const { return owner_->transform(); }
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyPending_ && owner_ && owner_->activeInHierarchy();
}
template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
  return owner_->getComponentInChildren<T>(includeInactive);
}
}  // namespace engine
