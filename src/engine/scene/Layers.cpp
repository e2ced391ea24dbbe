/*
 * Keeps one table of 32 layer names, filled with five built-in ones on first use, which lookups
 * read and define overwrites.
 */
#include "engine/scene/Layers.h"

#include <mutex>

namespace engine {
namespace {

std::array<std::string, 32>& names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a{};
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}

}  // namespace

int Layers::nameToLayer(std::string_view name) {
  auto& n = names();
  // Unnamed slots such as 3 are skipped, so an empty name gives -1; of duplicate names the lowest
  // index wins.
  for (int i = 0; i < 32; ++i)
    if (!n[static_cast<size_t>(i)].empty() && n[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string Layers::layerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return names()[static_cast<size_t>(layer)];
}

void Layers::define(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return;
  names()[static_cast<size_t>(layer)] = std::move(name);
}

}  // namespace engine
