#pragma once
// Drives the window from a script file (--window-script FILE, for tests of the desktop build): the
// script's pointer gestures become SDL mouse events in window pixels, pushed into the window's
// event queue and handled like a real mouse's, on the window's own real-time frames.
//   frames N | wait S (seconds of game time) | pointer down|move|up X Y (window pixels)
//   tap NAME|PATH | drag FROM TO (cells) | focus lost|gained | dump | quit
// `dump` prints a STATE line. A line the window cannot carry out prints "ERROR line N: why".
#include <SDL.h>

#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/desktop/PointerMap.h"
#include "engine/core/Math.h"

namespace engine {
class Engine;
}

namespace app {

class WindowScript {
 public:
  // False when the file cannot be read.
  bool load(const std::string& file);
  // Before each frame's events are polled: carries out commands until one has to wait for frames.
  void beforeFrame(engine::Engine& engine, SDL_Window* window, const PointerMap& map, std::ostream& out);
  bool finished() const { return next_ >= lines_.size() && steps_.empty(); }

 private:
  struct Step {
    SDL_Event event;  // type 0: no event, only the wait
    int framesAfter;
  };
  void push(Uint32 type, engine::Vec2 screen, int framesAfter);
  std::string start(const std::string& line, engine::Engine& engine, std::ostream& out);

  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::deque<Step> steps_;
  int waitFrames_ = 0;
  double waitUntil_ = -1;  // unscaled game time
  SDL_Window* window_ = nullptr;
  PointerMap map_;
};

}  // namespace app
