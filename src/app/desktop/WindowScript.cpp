/*
 * Plays script lines as SDL events, a few at a time before each frame. beforeFrame is the driver:
 * it sits out a pending wait first, then sends the next queued step, and reads a new line once the
 * queue is empty, so the steps of one gesture are sent before the next line starts. start turns a
 * line into queued steps, a wait or immediate output, and push builds the mouse steps from the
 * window and map that beforeFrame has just stored.
 */
#include "app/desktop/WindowScript.h"

#include <cmath>
#include <fstream>
#include <ostream>

#include "app/headless/PointerDriver.h"
#include "app/headless/ScriptCommand.h"
#include "app/headless/StateDump.h"
#include "app/replay/SessionRecorder.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/GridSelection.h"
#include "game/LevelControl.h"
#include "units/Ally.h"

namespace app {

bool WindowScript::load(const std::string& file) {
  std::ifstream in(file);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) lines_.push_back(line);
  return true;
}

// A mouse event at a screen point, in the window's points (the inverse of PointerMap::fromWindow).
void WindowScript::push(Uint32 type, engine::Vec2 screen, int framesAfter) {
  SDL_Event e{};
  e.type = type;
  // max(1, ...) keeps a zero output size from dividing by zero. With a window 800 wide and an
  // output 1600 wide, screen x 200 becomes window x 100.
  const int x = static_cast<int>(std::lround(screen.x * static_cast<float>(map_.windowW) / static_cast<float>(std::max(1, map_.outputW))));
  const int y = static_cast<int>(std::lround(screen.y * static_cast<float>(map_.windowH) / static_cast<float>(std::max(1, map_.outputH))));
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = SDL_GetWindowID(window_);
    e.motion.x = x;
    e.motion.y = y;
  } else if (type != 0) {
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  steps_.push_back({e, framesAfter});
}

void WindowScript::beforeFrame(engine::Engine& engine, SDL_Window* window, const PointerMap& map, std::ostream& out) {
  window_ = window;
  map_ = map;
  for (;;) {
    // A wait of N makes N calls return, counting the one that set it: after a step with
    // framesAfter 1 the loop comes back here and returns, and the next call moves on.
    if (waitFrames_ > 0) {
      --waitFrames_;
      return;
    }
    if (waitUntil_ >= 0) {
      // The tiny tolerance keeps a rounding error in the time from costing an extra frame.
      if (engine.time().unscaledTime + 1e-9 < waitUntil_) return;
      waitUntil_ = -1;
    }
    if (!steps_.empty()) {
      Step s = steps_.front();
      steps_.pop_front();
      if (s.event.type != 0) SDL_PushEvent(&s.event);
      waitFrames_ = s.framesAfter;
      continue;
    }
    if (next_ >= lines_.size()) return;
    // next_ moves on before the line runs, so a failing line is reported once and not tried again;
    // n is the 1-based number printed.
    const size_t n = ++next_;
    if (std::string error = start(lines_[n - 1], engine, out); !error.empty()) out << "ERROR line " << n << ": " << error << '\n';
  }
}

std::string WindowScript::start(const std::string& line, engine::Engine& engine, std::ostream& out) {
  ParsedLine parsed = parseScriptLine(line);
  if (!parsed.command) return parsed.error;
  const ScriptCommand& c = *parsed.command;
  using Op = ScriptCommand::Op;
  constexpr int kSettle = PointerDriver::kSettleFrames;
  const engine::Vec2 windowToScreen{static_cast<float>(map_.outputW) / static_cast<float>(std::max(1, map_.windowW)),
                                    static_cast<float>(map_.outputH) / static_cast<float>(std::max(1, map_.windowH))};
  switch (c.op) {
    case Op::Frames: waitFrames_ = c.count; return {};
    case Op::Wait: waitUntil_ = engine.time().unscaledTime + c.seconds; return {};
    case Op::PointerDown:
    case Op::PointerMove:
    case Op::PointerUp: {
      const Uint32 type = c.op == Op::PointerDown ? SDL_MOUSEBUTTONDOWN : c.op == Op::PointerMove ? SDL_MOUSEMOTION : SDL_MOUSEBUTTONUP;
      // Script points are in window units while push expects screen units, so the point is scaled
      // here and scaled back there.
      push(type, engine::Vec2{c.point.x * windowToScreen.x, c.point.y * windowToScreen.y}, 1);
      return {};
    }
    case Op::Tap: {
      std::string error;
      engine::GameObject* button = PointerDriver::findButton(c.text, error);
      if (!button) return "tap " + c.text + ": " + error;
      auto* rect = button->getComponent<engine::RectTransform>();
      if (!rect) return "tap " + c.text + ": not a UI button";
      // Both events use the point found now; the button is not looked up again between press and
      // release.
      const engine::Vec2 p = rect->screenRect().center();
      push(SDL_MOUSEBUTTONDOWN, p, kSettle);
      push(SDL_MOUSEBUTTONUP, p, kSettle);
      return {};
    }
    case Op::Drag: {
      LevelControl* lc = LevelControl::instance;
      if (!lc || !lc->grid) return "drag: no grid in this scene";
      Ally* unit = nullptr;
      // The loop does not stop at a match: if two living allies were on the same cell, the later
      // one in the list would be taken.
      for (Ally* a : lc->allies)
        if (!a->dead && lc->grid->indexOf(a->grid) == c.from) unit = a;
      std::optional<engine::Vec2> from = unit ? PointerDriver::unitPoint(*unit) : std::nullopt;
      std::optional<engine::Vec2> to = PointerDriver::cellPoint(c.to);
      if (!from || !to) return "drag: no unit the pointer reaches on cell " + std::to_string(c.from) + ", or no cell " + std::to_string(c.to);
      push(SDL_MOUSEBUTTONDOWN, *from, kSettle);
      for (int i = 1; i <= PointerDriver::kMoveSteps; ++i) {
        // i starts at 1 because the press already stands for t = 0; the last step has t = 1 and
        // lands on the target point.
        const float t = static_cast<float>(i) / PointerDriver::kMoveSteps;
        push(SDL_MOUSEMOTION, engine::Vec2{from->x + (to->x - from->x) * t, from->y + (to->y - from->y) * t}, 1);
      }
      // Type 0 sends nothing: it holds the button down over the target for kSettle frames before
      // the release.
      push(0, {}, kSettle);
      push(SDL_MOUSEBUTTONUP, *to, kSettle);
      return {};
    }
    case Op::Focus: {
      SDL_Event e{};
      e.type = SDL_WINDOWEVENT;
      e.window.windowID = SDL_GetWindowID(window_);
      e.window.event = c.on ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
      steps_.push_back({e, 1});
      return {};
    }
    case Op::Dump:
      if (SessionRecorder* r = SessionRecorder::active()) r->dump(buildState(engine));
      out << stateLine(engine) << '\n';
      out.flush();
      return {};
    case Op::Quit: {
      SDL_Event e{};
      e.type = SDL_QUIT;
      steps_.push_back({e, 0});
      return {};
    }
    default: return "not available in the window (frames, wait, pointer, tap, drag, focus, dump, quit)";
  }
}

}  // namespace app
