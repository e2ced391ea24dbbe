#pragma once
// The screen canvases, lowest sorting order first, each scaled by its CanvasScaler to the screen.
#include <SDL.h>

#include "app/desktop/DrawList.h"

namespace app {

struct SceneContents;
class TextCache;
class PictureCache;

class UiRenderer {
 public:
  void draw(SDL_Renderer* renderer, TextCache& texts, const SceneContents& contents, int width, int height, GeometryBatch& out,
            PictureCache* pictures = nullptr);

 private:
  DrawList list_;
};

}  // namespace app
