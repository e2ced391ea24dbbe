#include "scenes/ServicesScene.h"

#include "ads/AdsAdapter.h"
#include "engine/scene/GameObject.h"

namespace scenes {

void buildServices() {
  if (AdsAdapter::instance) return;
  engine::GameObject* root = engine::GameObject::create("Services");
  engine::GameObject::create("AdsAdapter", &root->transform())->addComponent<AdsAdapter>();
}

}  // namespace scenes
