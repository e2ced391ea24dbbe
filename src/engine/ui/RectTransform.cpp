/*
 * Lays out UI rectangles from anchors, size and pivot, then maps them through the ancestors'
 * scales to canvas units and on to screen pixels. A full computation climbs to the root canvas and
 * steps back down, one parent at a time; a tree walk can instead pass each parent's layout to its
 * children. A layout's rectangle leaves out the object's own scale, which is applied when the
 * final rectangle is taken or when its children are laid out.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

Vec2 RectTransform::offsetMin() const { return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y}; }

Vec2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMin(Vec2 v) {
  // The opposite corner is read before anything changes, so it stays fixed while the size absorbs
  // the move. The new size must be stored first, since the position is derived from it.
  Vec2 mx = offsetMax();
  sizeDelta = {mx.x - v.x, mx.y - v.y};
  anchoredPosition = {v.x + sizeDelta.x * pivot.x, v.y + sizeDelta.y * pivot.y};
}

void RectTransform::setOffsetMax(Vec2 v) {
  Vec2 mn = offsetMin();
  sizeDelta = {v.x - mn.x, v.y - mn.y};
  anchoredPosition = {mn.x + sizeDelta.x * pivot.x, mn.y + sizeDelta.y * pivot.y};
}

void RectTransform::stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

// Along x, a parent 1000 wide at 0 with anchors 0.25 and 0.75 spans 250 to 750; a sizeDelta of
// -100 leaves a width of 400, and a centred pivot with no offset puts the left edge at 300.
Rect RectTransform::rectIn(const Rect& p) const {
  float minX = p.x + p.w * anchorMin.x, maxX = p.x + p.w * anchorMax.x;
  float minY = p.y + p.h * anchorMin.y, maxY = p.y + p.h * anchorMax.y;
  float w = (maxX - minX) + sizeDelta.x, h = (maxY - minY) + sizeDelta.y;
  float px = minX + (maxX - minX) * pivot.x + anchoredPosition.x;
  float py = minY + (maxY - minY) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

namespace {

UiLayout rootLayout(const GameObject* obj) {
  auto* canvas = obj->getComponent<Canvas>();
  if (!canvas) return {};
  UiLayout l;
  float s = canvas->scaleFactor();
  l.canvasScale = s;
  // The root fills the screen whatever its own anchors say: 540 pixels at scale 0.5 make 1080
  // units.
  l.rect = {0, 0, Engine::instance().screenWidth() / s, Engine::instance().screenHeight() / s};
  l.underCanvas = true;
  if (auto* rt = obj->getComponent<RectTransform>()) l.pivot = rt->pivot;
  return l;
}

// One step down from the parent's layout; `rt` is the child's own RectTransform (or null).
UiLayout layoutIn(const UiLayout& parent, const Transform& parentT, const RectTransform* rt) {
  UiLayout l = parent;
  // Parent's space maps its own rect; children are laid out in it after its scale is applied.
  Vec3 ps = parentT.localScale();
  Rect pr = parent.rect;
  // With the pivot at 100 and a scale of 2 the offset is -100, so 150 maps to 200 while 100 stays
  // put.
  Vec2 pivotPt{pr.x + pr.w * parent.pivot.x, pr.y + pr.h * parent.pivot.y};
  // p_parentSpace = pivot + s * (p - pivot)
  UiSpace local{{ps.x, ps.y}, {pivotPt.x * (1 - ps.x), pivotPt.y * (1 - ps.y)}};
  // The parent's space is applied after the local one, so the scales multiply and the local offset
  // passes through the parent's space.
  l.space = UiSpace{{parent.space.scale.x * local.scale.x, parent.space.scale.y * local.scale.y},
                    parent.space.apply(local.offset)};
  if (rt) {
    l.rect = rt->rectIn(pr);
    l.pivot = rt->pivot;
  } else {
    // An object without a RectTransform takes over its parent's rectangle, so its children anchor
    // to that.
    l.rect = pr;
    l.pivot = {0.5f, 0.5f};
  }
  return l;
}

}  // namespace

UiLayout computeUiLayout(const GameObject* obj) {
  if (!obj) return {};
  // Up to the root once, then down laying out each level from its parent's layout.
  constexpr size_t kMaxDepth = 64;
  const GameObject* chain[kMaxDepth];
  size_t n = 0;
  for (const GameObject* o = obj; o; o = o->transform().parent() ? o->transform().parent()->gameObject() : nullptr) {
    if (n == kMaxDepth) {  // deeper than any UI: lay out the rest from its parent's layout
      const Transform* parentT = chain[n - 1]->transform().parent();
      UiLayout l = computeUiLayout(parentT->gameObject());
      for (size_t i = n; i-- > 0;) l = computeUiLayoutIn(l, chain[i]);
      return l;
    }
    chain[n++] = o;
  }
  UiLayout l = rootLayout(chain[n - 1]);
  // A tree whose root has no Canvas gets the default layout, even if a Canvas sits further down.
  if (!l.underCanvas) return {};
  // The chain runs from the object up to the root, so the walk goes backwards, starting just below
  // the root that is already laid out.
  for (size_t i = n - 1; i-- > 0;)
    l = layoutIn(l, *chain[i]->transform().parent(), chain[i]->getComponent<RectTransform>());
  return l;
}

// The layout passed in must be that of obj's direct parent; the result then matches a full
// computeUiLayout without the climb.
UiLayout computeUiLayoutIn(const UiLayout& parent, const GameObject* obj) {
  const Transform* parentT = obj->transform().parent();
  if (!parentT || !parent.underCanvas) return {};
  return layoutIn(parent, *parentT, obj->getComponent<RectTransform>());
}

static Rect finalCanvasRect(const GameObject* obj, const UiLayout& l) {
  Vec3 s = obj->transform().localScale();
  Rect r = l.rect;
  Vec2 pv{r.x + r.w * l.pivot.x, r.y + r.h * l.pivot.y};
  Rect scaled{pv.x + (r.x - pv.x) * s.x, pv.y + (r.y - pv.y) * s.y, r.w * s.x, r.h * s.y};
  // A negative scale leaves the rectangle with a negative extent: x 100 with width -50 becomes x
  // 50 with width 50.
  if (scaled.w < 0) { scaled.x += scaled.w; scaled.w = -scaled.w; }
  if (scaled.h < 0) { scaled.y += scaled.h; scaled.h = -scaled.h; }
  return l.space.apply(scaled);
}

Rect RectTransform::canvasRect() const { return finalCanvasRect(gameObject(), computeUiLayout(gameObject())); }

Rect RectTransform::screenRect() const { return screenRectIn(computeUiLayout(gameObject())); }

Rect RectTransform::screenRectIn(const UiLayout& l) const {
  Rect c = finalCanvasRect(gameObject(), l);
  float s = l.canvasScale;
  float screenH = static_cast<float>(Engine::instance().screenHeight());
  // Canvas y grows upwards and screen y downwards, so the top edge gives the screen y: height
  // 1000, scale 2, y 100 and h 50 give 700.
  return {c.x * s, screenH - (c.y + c.h) * s, c.w * s, c.h * s};
}

// The object only supplies the canvas scale; the result is in root canvas units, not in that
// object's own space.
Vec2 RectTransform::screenToCanvas(Vec2 screen, const GameObject* anyUiObject) {
  UiLayout l = computeUiLayout(anyUiObject);
  float s = l.canvasScale > 0 ? l.canvasScale : 1;
  float screenH = static_cast<float>(Engine::instance().screenHeight());
  return {screen.x / s, (screenH - screen.y) / s};
}

}  // namespace engine
