#pragma once
// What one frame draws, gathered in a single walk over the engine's objects: the enabled
// presentation components of active objects, in creation order.
#include <vector>

namespace engine {
class Engine;
class ShapeRenderer;
class LineRenderer;
class ParticleSystem;
class RectTransform;
class Canvas;
}  // namespace engine

namespace app {

struct SceneContents {
  std::vector<const engine::ShapeRenderer*> shapes;
  std::vector<const engine::LineRenderer*> lines;
  std::vector<const engine::ParticleSystem*> particles;  // playing ones only
  std::vector<const engine::RectTransform*> worldUi;      // roots of UI trees outside any canvas
  std::vector<const engine::Canvas*> canvases;            // root canvases, by sorting order

  static SceneContents collect(const engine::Engine& engine);
};

}  // namespace app
