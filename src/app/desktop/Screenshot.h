#pragma once
// Frames rendered off screen with SDL's software renderer into a surface: no window and no display
// are needed (the dummy video driver is enough), so automation and tests take the same pictures
// as a player sees.
#include <SDL.h>

#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Screenshot {
 public:
  // The current frame at the engine's screen size, ARGB8888; null on failure (logged).
  static SurfacePtr render(engine::Engine& engine);
  // Renders and writes a PNG. False on failure (logged with the path).
  static bool save(engine::Engine& engine, const std::string& path);
};

}  // namespace app
