#include "scenes/GameLayers.h"

#include "engine/scene/Layers.h"

namespace scenes {
void defineGameLayers() {
  engine::Layers::define(kGridLayer, "Grid");
  engine::Layers::define(kAllyLayer, "Ally");
  engine::Layers::define(kEnemyLayer, "Enemy");
  engine::Layers::define(kProjectileLayer, "Projectile");
}
}  // namespace scenes
