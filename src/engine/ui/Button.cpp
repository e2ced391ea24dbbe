#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerDown(PointerEventData&) { pressed_ = interactable; }

void Button::OnPointerUp(PointerEventData&) { pressed_ = false; }

void Button::OnPointerClick(PointerEventData&) {
  if (interactable && isActiveAndEnabled()) onClick.invoke();
}

void Button::simulateTap() {
  PointerEventData e;
  e.pressTarget = gameObject();
  // Every pointer-taking component of the object sees the tap, as with a real press.
  auto targets = gameObject()->getComponents<Component>();
  for (Component* c : targets)
    if (c->wantsPointer() && c->isActiveAndEnabled()) c->OnPointerDown(e);
  for (Component* c : targets)
    if (c->wantsPointer() && c->isActiveAndEnabled()) c->OnPointerUp(e);
  for (Component* c : targets)
    if (c->wantsPointer() && c->isActiveAndEnabled()) c->OnPointerClick(e);
}

}  // namespace engine
