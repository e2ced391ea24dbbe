/*
 * Assembles small widgets out of a new object plus the components it needs, for scene builders to
 * finish. The makers hand back the new GameObject, or the Text in label's case, so the caller can
 * go on to set sizes, colours and callbacks. A click handler is attached separately by passing
 * button's result to onClick.
 */
#include "scenes/SceneWidgets.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "foundation/ButtonEffectLogic.h"

using namespace engine;

namespace scenes {

GameObject* worldChild(const std::string& name, Transform* parent, Vec3 pos) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setLocalPosition(pos);
  return o;
}

Text* label(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, const std::string& text, int fontSize) {
  GameObject* o = createUiObject(name, parent, pos, size);
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

GameObject* button(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color) {
  GameObject* o = createUiObject(name, parent, pos, size);
  o->addComponent<Image>()->color = color;
  o->addComponent<ButtonEffectLogic>();
  return o;
}

GameObject* badge(const std::string& name, Transform* parent, Vec2 pos, const std::string& text, Color color) {
  GameObject* o = createUiObject(name, parent, pos, {90, 50});
  auto* img = o->addComponent<Image>();
  img->color = color;
  img->raycastTarget = false;
  label("text", &o->transform(), {0, 0}, {90, 50}, text, 28);
  return o;
}

void onClick(GameObject* button, std::function<void()> fn) {
  // A null object, or one without ButtonEffectLogic, is skipped and the callback is dropped
  // without notice.
  if (auto* b = button ? button->getComponent<ButtonEffectLogic>() : nullptr) b->onClick.add(std::move(fn));
}

GameObject* popupRoot(const std::string& name, Transform* ui, Color panel) {
  GameObject* root = createUiObject(name, ui);
  // The root fills its parent, while "main" gets a fixed 900 by 1100 that a caller may resize
  // afterwards, as the consent popup does.
  root->getComponent<RectTransform>()->stretch();
  auto* dim = root->addComponent<Image>();
  dim->color = Color{0, 0, 0, 0.62f};  // a clear dim: the popup reads as the one thing to answer
  GameObject* main = createUiObject("main", &root->transform(), {0, 0}, {900, 1100});
  main->addComponent<Image>()->color = panel;
  return root;
}

}  // namespace scenes
