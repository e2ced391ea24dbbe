#include "app/desktop/FrameRenderer.h"

#include "app/desktop/CameraView.h"
#include "app/desktop/SceneContents.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace app {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer) : renderer_(renderer), texts_(renderer) {}

void FrameRenderer::draw(engine::Engine& engine) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SceneContents contents = SceneContents::collect(engine);
  engine::Camera* camera = engine::Camera::main();
  SDL_Color bg = camera ? toSdl(camera->backgroundColor) : SDL_Color{20, 24, 32, 255};
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer_);
  if (auto view = CameraView::of(camera, w, h)) scene_.draw(renderer_, texts_, *view, contents, batch_);
  ui_.draw(renderer_, texts_, contents, w, h, batch_);
  texts_.endFrame();
}

}  // namespace app
