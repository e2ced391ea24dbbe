#pragma once
// The game in a window: a resizable portrait window (9:16, 540x960 unless the display is
// smaller), the frame loop on real time, mouse and touch as the pointer, the window's close as the
// application's quit, focus changes as focus events, minimising as pause. Sounds play through the
// mixer while the window is open.
#include <SDL.h>

#include <string>

#include "app/AppSettings.h"
#include "app/desktop/AudioMixer.h"
#include "app/desktop/PointerMap.h"
#include "app/desktop/WindowScript.h"

namespace engine {
class Engine;
}

namespace app {

class DesktopWindow {
 public:
  static constexpr double kMaxFrameTime = 0.1;  // seconds; a stall does not jump the game ahead
  static constexpr double kQuietAfter = 0.5;     // seconds without events or movement
  static constexpr double kQuietDrawShare = 0.015;  // of a core, for drawing while quiet

  explicit DesktopWindow(engine::Engine& engine);
  ~DesktopWindow();
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;

  // Creates the window and its renderer (accelerated, else software). False with a reason.
  bool open(std::string& error);
  // Runs frames until the window is closed, the game quits, or `stopAfter` seconds of real time
  // have passed (when above 0). Returns the exit status.
  int run(double stopAfter);
  // Frames from now on first take the script's next gestures (tests of the desktop build).
  void drive(WindowScript* script) { script_ = script; }

 private:
  void handle(const SDL_Event& e);
  void syncSize();
  // Seconds a frame should take: one refresh of the window's display (60 Hz when unknown).
  double frameBudget() const;

  engine::Engine& engine_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool videoInit_ = false;
  bool vsync_ = false;
  bool minimised_ = false;
  bool closed_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerDown_ = false;
  PointerMap map_;
  AudioMixer mixer_;
  WindowScript* script_ = nullptr;
};

}  // namespace app
