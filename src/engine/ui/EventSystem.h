#pragma once
// Finds the UI elements under a screen point and routes pointer presses, releases, clicks and
// hovering to them. Presses that hit no UI element go to the world handler (ray from the camera).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;
class Canvas;
struct PointerEventData;

enum class PointerPhase { Down, Move, Up };

class EventSystem {
 public:
  // Every raycast-target graphic under the point, topmost first. Screen pixels, origin top-left.
  std::vector<GameObject*> raycastAll(Vec2 screenPoint) const;
  std::vector<GameObject*> raycastAllAtPointer() const;

  void dispatch(PointerPhase phase, Vec2 screenPoint);

  // Called for pointer events that did not start on a UI element.
  using WorldHandler = std::function<void(PointerPhase, Vec2)>;
  void setWorldHandler(WorldHandler h) { world_ = std::move(h); }

  GameObject* pressed() const { return pressed_.get(); }

 private:
  Component* handlerFor(GameObject* hit) const;
  void send(GameObject* obj, void (Component::*hook)(PointerEventData&), PointerEventData& e) const;

  // Canvas components of root objects, active or not, in creation order; rebuilt only when the
  // hierarchy's structure changes (a hit test runs for every pointer event and over-UI query).
  const std::vector<Ref<Canvas>>& rootCanvases() const;
  mutable std::vector<Ref<Canvas>> rootCanvases_;
  mutable uint64_t rootCanvasesVersion_ = ~uint64_t{0};

  Ref<GameObject> pressed_;
  Ref<GameObject> hovered_;
  bool pressOnUi_ = false;
  WorldHandler world_;
};

}  // namespace engine
