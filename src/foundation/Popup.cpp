/*
 * Animates the panel in main while the popup's own GameObject is switched on and off around it.
 */
#include "foundation/Popup.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

using namespace engine;

void Popup::Show(std::any) { growIn(0.9f, 0.2); }

void Popup::Hide() { shrinkOut(0.9f, 0.1); }

void Popup::growIn(float from, double seconds) {
  if (main) {
    // A Show during the closing animation must not be undone by that animation's end.
    tween::kill(*main);
    main->setLocalScale({from, from, from});
    tween::scale(*main, Vec3::one(), seconds);
  }
  gameObject()->setActive(true);
}

void Popup::shrinkOut(float to, double seconds, std::function<void()> after) {
  if (!main) {
    gameObject()->setActive(false);
    if (after) after();
    return;
  }
  Ref<GameObject> self(gameObject());
  // Stops a grow still running on the same scale; an earlier shrink cut short here never runs its
  // own `after`.
  tween::kill(*main);
  tween::scale(*main, Vec3{to, to, to}, seconds).onComplete([self, after = std::move(after)] {
    if (GameObject* g = self.get()) g->setActive(false);
    if (after) after();
  });
}

// An inactive ancestor also makes the popup count as closed.
bool Popup::isOpen() const { return gameObject()->activeInHierarchy(); }
