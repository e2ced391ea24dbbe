#pragma once
// One frame of the game into an SDL renderer: the camera's background as a sky fading to a light
// horizon, the 3-D stage, then the screen UI on top; pictures come from the art library. The same code draws the window and the screenshots, so what a test sees in a
// screenshot is what a player sees.
#include <SDL.h>

#include "app/desktop/Feedback.h"
#include "app/desktop/GeometryBatch.h"
#include "app/desktop/PictureCache.h"
#include "app/desktop/SceneRenderer.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/UiRenderer.h"

namespace engine {
class Engine;
}

namespace app {

class FrameRenderer {
 public:
  // `library` null: the shared art library of the process.
  explicit FrameRenderer(SDL_Renderer* renderer, ArtLibrary* library = nullptr);
  // Draws the engine's current scene over the whole output (the engine's screen size is expected
  // to match it). Does not present.
  void draw(engine::Engine& engine);
  size_t lastItemCount() const { return scene_.itemCount(); }
  const SceneRenderer& scene() const { return scene_; }

 private:
  SDL_Renderer* renderer_;
  TextCache texts_;
  PictureCache pictures_;
  SceneRenderer scene_;
  UiRenderer ui_;
  GeometryBatch batch_;
  Feedback feedback_;
  DrawList overlay_;
};

}  // namespace app
