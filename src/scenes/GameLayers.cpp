/*
 * Gives the numbers of the grid, ally, enemy and projectile layers their names in the engine's
 * layer table.
 */
#include "scenes/GameLayers.h"

#include "engine/scene/Layers.h"

namespace scenes {
void defineGameLayers() {
  engine::Layers::define(kGridLayer, "grid");
  engine::Layers::define(kAllyLayer, "ally");
  engine::Layers::define(kEnemyLayer, "enemy");
  engine::Layers::define(kProjectileLayer, "projectile");
}
}  // namespace scenes
