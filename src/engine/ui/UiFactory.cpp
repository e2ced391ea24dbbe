/*
 * Creates UI objects from code: each helper makes a GameObject, puts it on the UI layer and
 * attaches layout components, leaving graphics and behaviour to the caller.
 */
#include "engine/ui/UiFactory.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GameObject* createUiObject(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::create(name, parent);
  o->setLayer(Layers::kUI);
  auto* rt = o->addComponent<RectTransform>();
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return o;
}

GameObject* createCanvas(const std::string& name, Vec2 reference, int sortingOrder) {
  // No parent is passed and no RectTransform is added here, unlike in createUiObject.
  GameObject* o = GameObject::create(name);
  o->setLayer(Layers::kUI);
  o->addComponent<Canvas>()->sortingOrder = sortingOrder;
  auto* scaler = o->addComponent<CanvasScaler>();
  scaler->referenceResolution = reference;
  return o;
}

}  // namespace engine
