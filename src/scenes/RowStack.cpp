/*
 * Stacks the active direct children in children() order; an active child without a RectTransform
 * is not moved but still uses up one spacing.
 */
#include "scenes/RowStack.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void RowStack::LateUpdate() { layout(); }

void RowStack::layout() {
  float y = top;
  for (engine::Transform* c : transform().children()) {
    if (!c->gameObject()->activeSelf()) continue;
    if (auto* r = c->gameObject()->getComponent<engine::RectTransform>()) r->anchoredPosition = {r->anchoredPosition.x, y};
    y -= spacing;
  }
}
