/*
 * Pointer entry sets the shared holding flag and reddens the first child; exit undoes both one
 * frame later, and disabling does so at once.
 */
#include "units/Deleting.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

using namespace engine;

bool Deleting::holding = false;

void Deleting::tint(bool red) {
  if (transform().childCount() == 0) return;
  if (auto* img = transform().getChild(0)->gameObject()->getComponent<Image>()) img->color = red ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
}

void Deleting::OnPointerEnter(PointerEventData&) {
  // Cancels a pending release, which would otherwise clear the flag after a quick re-entry.
  stopAllRoutines();
  holding = true;
  tint(true);
}

void Deleting::OnPointerExit(PointerEventData&) { startRoutine(releaseNextFrame()); }

Routine Deleting::releaseNextFrame() {
  co_await next_frame();
  holding = false;
  tint(false);
}

void Deleting::OnDisable() {
  holding = false;
  tint(false);
}
