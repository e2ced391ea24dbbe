#pragma once
// Layers of the game's scene objects, named once at scene build.
namespace scenes {
constexpr int kGridLayer = 8;
constexpr int kAllyLayer = 9;
constexpr int kEnemyLayer = 10;
constexpr int kProjectileLayer = 11;
void defineGameLayers();
}  // namespace scenes
