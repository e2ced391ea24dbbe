#pragma once
// Layout of a UI element inside its parent's rectangle, in canvas units (y up, origin at the
// bottom-left). Local scales of the element and its ancestors scale it about its pivot, so popup
// scale animations shrink what is drawn and what is hit alike.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w / 2, y + h / 2}; }
};

// Maps a point of an element's own layout space to root-canvas space: p' = p * scale + offset.
struct UiSpace {
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};
  Vec2 apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  Rect apply(const Rect& r) const {
    Vec2 a = apply(Vec2{r.x, r.y});
    return {a.x, a.y, r.w * scale.x, r.h * scale.y};
  }
};

struct UiLayout;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};

  // Offsets of the lower-left and upper-right corners from their anchors.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(Vec2 v);
  void setOffsetMax(Vec2 v);
  // Stretches over the whole parent (anchors 0..1, zero offsets).
  void stretch();

  // This element's rectangle in its parent's layout space.
  Rect rectIn(const Rect& parentRect) const;

  // Rectangle in root-canvas units and in screen pixels (y down, origin top-left).
  Rect canvasRect() const;
  Rect screenRect() const;
  // The same, from this object's layout already computed (computeUiLayout of its object).
  Rect screenRectIn(const UiLayout& layout) const;
  // Where a screen pixel falls in canvas units.
  static Vec2 screenToCanvas(Vec2 screen, const GameObject* anyUiObject);
};

// Layout of any UI object: its own rectangle and the mapping of its layout space to the canvas.
struct UiLayout {
  Rect rect;       // in the object's own layout space (parent's space before its scale)
  UiSpace space;   // maps the object's rect to canvas units
  float canvasScale = 1;  // screen pixels per canvas unit
  bool underCanvas = false;
  Vec2 pivot{0.5f, 0.5f};  // the object's RectTransform pivot (the centre without one)
};
UiLayout computeUiLayout(const GameObject* obj);
// One step down: the layout of `obj` from that of its parent. A walk down a UI tree that carries
// the layouts along computes each object once instead of up its whole chain again.
UiLayout computeUiLayoutIn(const UiLayout& parent, const GameObject* obj);

}  // namespace engine
