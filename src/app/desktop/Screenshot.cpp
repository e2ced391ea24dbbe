/*
 * Draws the engine's current frame into a surface in memory and can write it out as a PNG. Saving
 * goes through rendering, and each failure is logged where it happens, so a caller only has to
 * test for null or false.
 */
#include "app/desktop/Screenshot.h"

#include <SDL_image.h>

#include "app/desktop/FrameRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {

SurfacePtr Screenshot::render(engine::Engine& engine) {
  int w = engine.screenWidth(), h = engine.screenHeight();
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    engine::Log::error("Screenshot: bad screen size " + std::to_string(w) + "x" + std::to_string(h));
    return nullptr;
  }
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) {
    engine::Log::error(std::string("Screenshot: no surface: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
  if (!renderer) {
    engine::Log::error(std::string("Screenshot: no software renderer: ") + SDL_GetError());
    return nullptr;
  }
  {
    FrameRenderer frame(renderer);
    frame.draw(engine);
    // SDL may queue draw calls; the flush puts them into the surface's pixels before the surface
    // is handed out.
    SDL_RenderFlush(renderer);
  }
  // The block above has already ended frame, which was given this renderer. The surface is owned
  // separately and outlives both.
  SDL_DestroyRenderer(renderer);
  return surface;
}

bool Screenshot::save(engine::Engine& engine, const std::string& path) {
  if (path.empty()) {
    engine::Log::error("Screenshot: no file name");
    return false;
  }
  SurfacePtr s = render(engine);
  if (!s) return false;
  if (IMG_SavePNG(s.get(), path.c_str()) != 0) {
    engine::Log::error("Screenshot: cannot write " + path + ": " + IMG_GetError());
    return false;
  }
  engine::Log::info("Screenshot written: " + path);
  return true;
}

}  // namespace app
