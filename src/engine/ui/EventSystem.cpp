#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
const std::vector<Ref<Canvas>>& EventSystem::rootCanvases() const {
  if (rootCanvasesVersion_ != GameObject::structureVersion()) {
    rootCanvases_.clear();
    uiTrees_.clear();
    for (Canvas* c : GameObject::findObjectsOfType<Canvas>(true))
      if (!c->transform().parent()) rootCanvases_.emplace_back(c);
    rootCanvasesVersion_ = GameObject::structureVersion();
  }
  return rootCanvases_;
}

// Depth first in draw order (later siblings on top), each node with what the hit test reads of it.
void EventSystem::flatten(GameObject* o, uint32_t parent, UiTree& tree) {
  const auto index = static_cast<uint32_t>(tree.nodes.size());
  tree.nodes.push_back({o, o->getComponent<RectTransform>(), parent, 0, static_cast<uint32_t>(tree.graphics.size()), 0});
  for (auto& c : o->components())
    if (auto* g = componentAs<Graphic>(c.get()); g && !c->destroyPending()) tree.graphics.push_back(g);
  tree.nodes[index].graphicsEnd = static_cast<uint32_t>(tree.graphics.size());
  for (Transform* c : o->transform().children()) flatten(c->gameObject(), index, tree);
  tree.nodes[index].end = static_cast<uint32_t>(tree.nodes.size());
}

const EventSystem::UiTree& EventSystem::uiTree(Canvas* canvas) const {
  for (UiTree& t : uiTrees_)
    if (t.canvas == canvas) return t;
  uiTrees_.push_back({canvas, {}, {}});
  flatten(canvas->gameObject(), 0, uiTrees_.back());
  return uiTrees_.back();
}

// Every active raycast-target graphic under p in draw order. Which objects exist, their parents,
// sibling order and components change only with the structure version, so the tree is flattened
// once per version; activity, enabled flags and layouts are read fresh on each call.
void EventSystem::collect(const UiTree& tree, Vec2 p, std::vector<GameObject*>& out) const {
  layouts_.resize(tree.nodes.size());
  for (uint32_t i = 0; i < tree.nodes.size();) {
    const UiNode& n = tree.nodes[i];
    if (!n.object->activeInHierarchy()) {
      i = n.end;
      continue;
    }
    layouts_[i] = i == 0 ? computeUiLayout(n.object) : computeUiLayoutIn(layouts_[n.parent], n.object, n.rect);
    for (uint32_t g = n.graphicsBegin; g < n.graphicsEnd; ++g) {
      const Graphic* graphic = tree.graphics[g];
      if (!graphic->enabled() || !graphic->raycastTarget) continue;
      if (n.rect && n.rect->screenRectIn(layouts_[i]).contains(p)) out.push_back(n.object);
      break;
    }
    ++i;
  }
}

std::vector<GameObject*> EventSystem::raycastAll(Vec2 p) const {
  std::vector<Canvas*> canvases;
  for (const Ref<Canvas>& ref : rootCanvases()) {
    Canvas* c = ref.get();
    if (c && c->enabled() && !c->gameObject()->destroyPending() && c->gameObject()->activeInHierarchy()) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<GameObject*> drawn;
  for (Canvas* c : canvases) collect(uiTree(c), p, drawn);
  std::reverse(drawn.begin(), drawn.end());
  return drawn;
}


Component* EventSystem::handlerFor(GameObject* hit) const {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (c->wantsPointer() && c->isActiveAndEnabled()) return c.get();
  return nullptr;
}

void EventSystem::send(GameObject* obj, void (Component::*hook)(PointerEventData&), PointerEventData& e) const {
  if (!obj) return;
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
    pressOnUi_ = !hits.empty();
    pressed_ = handlerObj;
    e.pressTarget = handlerObj;
    if (handlerObj) send(handlerObj, &Component::OnPointerDown, e);
    if (!pressOnUi_ && world_) world_(phase, p);
    return;
  }

  if (hovered_.get() != handlerObj) {
    if (GameObject* old = hovered_.get()) send(old, &Component::OnPointerExit, e);
    hovered_ = handlerObj;
    if (handlerObj) send(handlerObj, &Component::OnPointerEnter, e);
  }

  if (phase == PointerPhase::Up) {
    GameObject* pressedObj = pressed_.get();
    e.pressTarget = pressedObj;
    if (pressedObj) {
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
