#include "app/desktop/FrameRenderer.h"

#include <algorithm>

#include "app/desktop/CameraView.h"
#include "app/desktop/SceneContents.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace app {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, ArtLibrary* library)
    : renderer_(renderer), texts_(renderer), pictures_(renderer, library) {}

void FrameRenderer::draw(engine::Engine& engine) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SceneContents contents = SceneContents::collect(engine);
  engine::Camera* camera = engine::Camera::main();
  SDL_Color bg = camera ? toSdl(camera->backgroundColor) : SDL_Color{20, 24, 32, 255};
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  if (camera) {
    // The sky: the background colour at the top, brighter toward the horizon (a black
    // background stays black).
    auto lighter = [](Uint8 v) { return static_cast<Uint8>(std::min(255.0f, static_cast<float>(v) * 1.3f)); };
    SDL_Color low{lighter(bg.r), lighter(bg.g), lighter(bg.b), 255};
    float fw = static_cast<float>(w), fh = static_cast<float>(h) * 0.45f;
    SDL_Vertex v[6] = {{{0, 0}, bg, {}}, {{fw, 0}, bg, {}}, {{fw, fh}, low, {}}, {{0, 0}, bg, {}}, {{fw, fh}, low, {}}, {{0, fh}, low, {}}};
    batch_.append(v, 6);
    SDL_SetRenderDrawColor(renderer_, low.r, low.g, low.b, 255);
    SDL_FRect below{0, fh, fw, static_cast<float>(h) - fh};
    batch_.flush(renderer_);
    SDL_RenderFillRectF(renderer_, &below);
  }
  if (auto view = CameraView::of(camera, w, h)) scene_.draw(renderer_, texts_, *view, contents, batch_, &pictures_);
  ui_.draw(renderer_, texts_, contents, w, h, batch_, &pictures_);
  texts_.endFrame();
}

}  // namespace app
