#pragma once
// Named layers (0..31) of scene objects, used by ray-cast masks and the pointer-over-UI query.
#include <array>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;

  // Index of the named layer, or -1.
  static int nameToLayer(std::string_view name);
  static std::string layerToName(int layer);
  // Names a free layer for game use ("grid", "ally", ...).
  static void define(int layer, std::string name);
  static int mask(int layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }
};

}  // namespace engine
