#pragma once
// Pointer events on world objects: a press that hits no UI element is cast as a ray from the main
// camera; the collider hit first receives OnPointerDown (and OnPointerUp at release), and while the
// pointer moves, the collider under it receives OnPointerEnter / OnPointerExit as it changes.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class GameObject;

class WorldPointer {
 public:
  void handle(PointerPhase phase, Vec2 screen);
  // The object whose collider is under the screen point, or nullptr.
  static GameObject* objectUnder(Vec2 screen);

 private:
  Ref<GameObject> pressed_;
  Ref<GameObject> hovered_;
};

}  // namespace engine
