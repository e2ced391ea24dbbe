#pragma once
// Pointer events on world objects: a press that hits no UI element is cast as a ray from the main
// camera; the collider hit first receives OnPointerDown (and OnPointerUp at release), and while the
// pointer moves, the collider under it receives OnPointerEnter / OnPointerExit as it changes.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class GameObject;

class WorldPointer {
 public:
  void handle(PointerPhase phase, Vec2 screen);
  // The object under the screen point: the picker's answer when it gives one (a scene whose
  // objects are drawn larger than their colliders picks by what is drawn), else the object whose
  // collider the ray hits first, or nullptr.
  static GameObject* objectUnder(Vec2 screen);
  using Picker = std::function<GameObject*(Vec2 screen)>;
  static void setPicker(Picker picker);  // an empty one removes it

 private:
  Ref<GameObject> pressed_;
  Ref<GameObject> hovered_;
};

}  // namespace engine
