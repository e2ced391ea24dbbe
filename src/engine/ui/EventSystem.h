#pragma once
// Finds the UI elements under a screen point and routes pointer presses, releases, clicks and
// hovering to them. Presses that hit no UI element go to the world handler (ray from the camera).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class GameObject;
class Component;
class Canvas;
class Graphic;
class RectTransform;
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

  // A root canvas's tree flattened for hit tests; kept with rootCanvases_ (same version).
  struct UiNode {
    GameObject* object;
    RectTransform* rect;  // null without one
    uint32_t parent;      // index of the parent node (the root is its own)
    uint32_t end;         // one past this node's subtree
    uint32_t graphicsBegin, graphicsEnd;
  };
  struct UiTree {
    Canvas* canvas;
    std::vector<UiNode> nodes;
    std::vector<Graphic*> graphics;
  };
  static void flatten(GameObject* o, uint32_t parent, UiTree& tree);
  const UiTree& uiTree(Canvas* canvas) const;
  void collect(const UiTree& tree, Vec2 p, std::vector<GameObject*>& out) const;
  mutable std::vector<UiTree> uiTrees_;
  mutable std::vector<UiLayout> layouts_;  // scratch of collect

  Ref<GameObject> pressed_;
  Ref<GameObject> hovered_;
  bool pressOnUi_ = false;
  WorldHandler world_;
};

}  // namespace engine
