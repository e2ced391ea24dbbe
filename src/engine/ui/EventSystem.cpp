/*
 * Turns a screen point into the stack of UI objects under it and drives hover, press and click
 * from that. A dispatch hit-tests the point, climbs from the topmost hit to the nearest object
 * that takes pointers, and sends the hooks there. The pressed object, the hovered object and
 * whether the press met UI carry over between calls, so the phases of a gesture must arrive in
 * order.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Draw order: canvases by sorting order, then depth first with later siblings on top.
// `layout` is o's (computeUiLayout); children get theirs from it.
void collect(GameObject* o, const UiLayout& layout, Vec2 p, std::vector<GameObject*>& out) {
  if (!o->activeInHierarchy()) return;
  for (auto& c : o->components()) {
    auto* g = componentAs<Graphic>(c.get());
    // Only the first eligible graphic is tested, and the break below keeps an object with several
    // graphics from being listed twice.
    if (!g || c->destroyPending() || !g->enabled() || !g->raycastTarget) continue;
    auto* rt = o->getComponent<RectTransform>();
    if (rt && rt->screenRectIn(layout).contains(p)) out.push_back(o);
    break;
  }
  for (Transform* c : o->transform().children()) {
    GameObject* child = c->gameObject();
    if (child->activeInHierarchy()) collect(child, computeUiLayoutIn(layout, child), p, out);
  }
}

}  // namespace

const std::vector<Ref<Canvas>>& EventSystem::rootCanvases() const {
  if (rootCanvasesVersion_ != GameObject::structureVersion()) {
    rootCanvases_.clear();
    for (Canvas* c : GameObject::findObjectsOfType<Canvas>(true))
      if (!c->transform().parent()) rootCanvases_.emplace_back(c);
    rootCanvasesVersion_ = GameObject::structureVersion();
  }
  return rootCanvases_;
}

std::vector<GameObject*> EventSystem::raycastAll(Vec2 p) const {
  std::vector<Canvas*> canvases;
  for (const Ref<Canvas>& ref : rootCanvases()) {
    Canvas* c = ref.get();
    // The cached list also holds disabled and inactive canvases, so their state is checked afresh
    // on every hit test.
    if (c && c->enabled() && !c->gameObject()->destroyPending() && c->gameObject()->activeInHierarchy()) canvases.push_back(c);
  }
  // Equal sorting orders keep creation order, so after the reverse below the later canvas is hit
  // first.
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GameObject*> drawn;
  for (Canvas* c : canvases) collect(c->gameObject(), computeUiLayout(c->gameObject()), p, drawn);
  std::reverse(drawn.begin(), drawn.end());
  return drawn;
}


Component* EventSystem::handlerFor(GameObject* hit) const {
  // Climbing the parents lets a hit on a button's child image reach the button.
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (c->wantsPointer() && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

void EventSystem::send(GameObject* obj, void (Component::*hook)(PointerEventData&), PointerEventData& e) const {
  if (!obj) return;
  // Targets are gathered before any hook runs, because a hook may add or remove components; the
  // Ref is checked again just before each call.
  std::vector<Ref<Component>> targets;
  for (auto& c : obj->components())
    if (c->wantsPointer() && c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& c : targets)
    if (Component* raw = c.get()) (raw->*hook)(e);
}

void EventSystem::dispatch(PointerPhase phase, Vec2 p) {
  PointerEventData e;
  e.position = p;
  auto hits = raycastAll(p);
  Component* h = hits.empty() ? nullptr : handlerFor(hits.front());
  GameObject* handlerObj = h ? h->gameObject() : nullptr;

  if (phase == PointerPhase::Down) {
    // Set from the hits, not the handler: a graphic that nothing handles still keeps the press
    // from the world.
    pressOnUi_ = !hits.empty();
    pressed_ = handlerObj;
    e.pressTarget = handlerObj;
    if (handlerObj) send(handlerObj, &Component::OnPointerDown, e);
    if (!pressOnUi_ && world_) world_(phase, p);
    return;
  }

  // Down has already returned, so hover changes only on Move and Up, with the old object's exit
  // sent before the new one's enter.
  if (hovered_.get() != handlerObj) {
    if (GameObject* old = hovered_.get()) send(old, &Component::OnPointerExit, e);
    hovered_ = handlerObj;
    if (handlerObj) send(handlerObj, &Component::OnPointerEnter, e);
  }

  if (phase == PointerPhase::Up) {
    GameObject* pressedObj = pressed_.get();
    e.pressTarget = pressedObj;
    if (pressedObj) {
      // The release goes to the pressed object even when the pointer has left it; the click needs
      // both ends on the same object.
      send(pressedObj, &Component::OnPointerUp, e);
      if (pressedObj == handlerObj) send(pressedObj, &Component::OnPointerClick, e);
    }
    if (!pressOnUi_ && world_) world_(phase, p);
    pressed_.reset();
    pressOnUi_ = false;
    return;
  }
  if (!pressOnUi_ && world_) world_(phase, p);
}

}  // namespace engine

#include "engine/input/Input.h"

namespace engine {
std::vector<GameObject*> EventSystem::raycastAllAtPointer() const {
  return raycastAll(Engine::instance().input().mousePosition());
}
}  // namespace engine
