/*
 * Turns a running count of the active children into a line and a column, and moves each child
 * there.
 */
#include "scenes/RowStack.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

void RowStack::LateUpdate() { layout(); }

void RowStack::layout() {
  // At least one column, since the count is divided by it below.
  const int cols = std::max(1, columns);
  int k = 0;
  for (engine::Transform* c : transform().children()) {
    if (!c->gameObject()->activeSelf()) continue;
    auto* r = c->gameObject()->getComponent<engine::RectTransform>();
    if (r) {
      const int line = k / cols, col = k % cols;
      // A single column keeps each child's own x. Four columns 250 apart give -375, -125, 125 and
      // 375.
      const float x = cols == 1 ? r->anchoredPosition.x : (static_cast<float>(col) - static_cast<float>(cols - 1) / 2) * columnSpacing;
      r->anchoredPosition = {x, top - spacing * static_cast<float>(line)};
    }
    // An active child without a RectTransform is not moved but still uses up a slot.
    ++k;
  }
}
