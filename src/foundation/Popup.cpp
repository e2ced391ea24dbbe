#include "foundation/Popup.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

using namespace engine;

void Popup::Show(std::any) {
  if (main) {
    // A Show during the closing animation must not be undone by that animation's end.
    tween::kill(*main);
    main->setLocalScale({0.9f, 0.9f, 0.9f});
    tween::scale(*main, Vec3::one(), 0.2);
  }
  gameObject()->setActive(true);
}

void Popup::Hide() {
  if (!main) {
    gameObject()->setActive(false);
    return;
  }
  Ref<GameObject> self(gameObject());
  tween::kill(*main);
  tween::scale(*main, Vec3{0.9f, 0.9f, 0.9f}, 0.1).onComplete([self] {
    if (GameObject* g = self.get()) g->setActive(false);
  });
}

bool Popup::isOpen() const { return gameObject()->activeInHierarchy(); }
