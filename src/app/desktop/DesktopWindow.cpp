#include "app/desktop/DesktopWindow.h"

#include <algorithm>

#include "app/StopSignal.h"
#include "app/desktop/FrameRenderer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"

namespace app {

DesktopWindow::DesktopWindow(engine::Engine& engine) : engine_(engine) {}

// Also cleans up after an open() that stopped halfway, hence a test for each step. Sound stops
// first, and the renderer goes before the window it draws into.
DesktopWindow::~DesktopWindow() {
  mixer_.detach();
  mixer_.close();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool DesktopWindow::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  videoInit_ = true;
  // The engine's screen size (phone proportions unless --window says otherwise); shrunk to fit a
  // small display.
  int w = engine_.screenWidth(), h = engine_.screenHeight();
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 100 && usable.h < h + 40) {
    w = w * (usable.h - 40) / h;
    h = usable.h - 40;
  }
  window_ = SDL_CreateWindow("Plonko Gurbit", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) {
    engine::Log::info(std::string("No accelerated renderer (") + SDL_GetError() + "); drawing in software");
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    engine::Log::info(std::string("Renderer: ") + info.name + (vsync_ ? ", vsync" : ""));
  }
  syncSize();
  mixer_.open();
  mixer_.attach(engine_.audio());
  return true;
}

void DesktopWindow::syncSize() {
  SDL_GetWindowSize(window_, &map_.windowW, &map_.windowH);
  SDL_GetRendererOutputSize(renderer_, &map_.outputW, &map_.outputH);
  // An empty output keeps the engine's last size, and an unchanged one is not reported again.
  if (map_.outputW > 0 && map_.outputH > 0 &&
      (map_.outputW != engine_.screenWidth() || map_.outputH != engine_.screenHeight()))
    engine_.setScreenSize(map_.outputW, map_.outputH);
}

void DesktopWindow::handle(const SDL_Event& e) {
  engine::Input& in = engine_.input();
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events; the finger cases handle those, so a tap would
      // otherwise count twice.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        in.queueDown(map_.fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        in.queueMove(map_.fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        in.queueUp(map_.fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    // One finger is the pointer; further fingers are ignored until it lifts.
    case SDL_FINGERDOWN:
      if (!fingerDown_) {
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        in.queueDown(map_.fromTouch(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_FINGERMOTION:
      // Other fingers' movement must not drag the pointer away from the finger that went down
      // first.
      if (fingerDown_ && e.tfinger.fingerId == finger_) in.queueMove(map_.fromTouch(e.tfinger.x, e.tfinger.y));
      break;
    case SDL_FINGERUP:
      if (fingerDown_ && e.tfinger.fingerId == finger_) {
        fingerDown_ = false;
        in.queueUp(map_.fromTouch(e.tfinger.x, e.tfinger.y));
      }
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: syncSize(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!engine_.hasFocus()) engine_.setFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (engine_.hasFocus()) engine_.setFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised_ = true;
          // Several window events can report the same change; the test passes it on once.
          if (!engine_.paused()) engine_.setPause(true);
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          if (engine_.paused()) engine_.setPause(false);
          break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (!engine_.paused()) engine_.setPause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (engine_.paused()) engine_.setPause(false);
      break;
    default: break;
  }
}

double DesktopWindow::frameBudget() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30 && mode.refresh_rate <= 360)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60;
}

int DesktopWindow::run(double stopAfter) {
  FrameRenderer frame(renderer_);
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto seconds = [freq](Uint64 from, Uint64 to) { return static_cast<double>(to - from) / freq; };
  const double budget = frameBudget();
  Uint64 last = SDL_GetPerformanceCounter();
  double elapsed = 0, dt = engine_.fixedStep();
  bool toldEarlyPresent = false;
  // Quiet: no event, no tween moved on, and nothing moved or changed parent or components for a
  // moment. The picture then differs only by what animates in place (idle poses, a countdown),
  // which is drawn at a rate that keeps drawing near kQuietDrawShare of a core; the game itself still
  // steps every frame, and anything that moves brings back full-rate drawing at once.
  uint64_t seenMoves = engine::Transform::changeCount(), seenStructure = engine::GameObject::structureVersion();
  Uint64 lastBusy = last, lastDraw = 0;
  double drawCost = 0;  // seconds, recent average of drawing and presenting one frame
  while (!closed_ && !engine_.quitting()) {
    if (quitIfStopRequested(engine_)) break;  // a signal: the stop path of a closed window
    SDL_Event e;
    bool events = false;
    while (SDL_PollEvent(&e)) {
      handle(e);
      events = true;
    }
    if (closed_) break;
    if (minimised_) {
      // Paused: no frames, as on a phone in the background; wake on the next window event.
      SDL_WaitEventTimeout(nullptr, 100);
      last = SDL_GetPerformanceCounter();
      continue;
    }
    engine_.step(dt);

    Uint64 now = SDL_GetPerformanceCounter();
    uint64_t moves = engine::Transform::changeCount(), structure = engine::GameObject::structureVersion();
    if (events || moves != seenMoves || structure != seenStructure || engine_.tweens().advancedLastUpdate() > 0) lastBusy = now;
    seenMoves = moves;
    seenStructure = structure;
    bool quiet = seconds(lastBusy, now) > kQuietAfter;
    double quietInterval = std::max(budget, drawCost / kQuietDrawShare);
    if (!quiet || lastDraw == 0 || seconds(lastDraw, now) >= quietInterval) {
      frame.draw(engine_);
      SDL_RenderPresent(renderer_);
      Uint64 drawn = SDL_GetPerformanceCounter();
      drawCost = lastDraw == 0 ? seconds(now, drawn) : 0.8 * drawCost + 0.2 * seconds(now, drawn);
      lastDraw = drawn;
    }

    // Pacing goes by what the clock shows, not by what the renderer claims: a present that
    // really waited for the display ends the frame near the budget and nothing is added; one that
    // returned at once (SDL's software renderer reports vsync and never waits) leaves the rest of
    // the budget to sleep, so a window never draws hundreds of frames a second.
    now = SDL_GetPerformanceCounter();
    double spent = seconds(last, now);
    if (spent < budget * 0.9) {
      if (vsync_ && lastDraw >= last && !toldEarlyPresent) {
        toldEarlyPresent = true;
        engine::Log::info("The renderer's vsync does not wait; frames are paced by the clock");
      }
      SDL_Delay(static_cast<Uint32>((budget - spent) * 1000));
      now = SDL_GetPerformanceCounter();
      spent = seconds(last, now);
    }
    last = now;
    dt = std::clamp(spent, 0.0, kMaxFrameTime);
    elapsed += spent;
    if (stopAfter > 0 && elapsed >= stopAfter) break;
  }
  if (closed_ && !engine_.quitting()) engine_.quit();
  return 0;
}

}  // namespace app
