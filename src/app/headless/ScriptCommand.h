#pragma once
// One line of an automation script, parsed. The command set is the QA contract:
//   wait S | frames N | realtime S | tap NAME|PATH | drag FROM TO|delete
//   grab CELL | drop CELL|bin
//   pointer down X Y | pointer move X Y | pointer up | sweep | ads POLICY
//   clock +5m|+2h|+1d|ISO | focus lost|gained | pause on|off | quit | dump | screenshot FILE
// `#` starts a comment anywhere on a line; blank lines are skipped.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace app {

struct ScriptCommand {
  enum class Op { Wait, Frames, Realtime, Tap, Drag, Grab, Drop, PointerDown, PointerMove, PointerUp, Sweep, Ads, Clock, Focus, Pause, Quit, Dump, Screenshot };
  static constexpr int kDeleteZone = -1;  // drag target `delete`, drop target `bin`
  static constexpr int kCells = 15;

  Op op = Op::Dump;
  double seconds = 0;  // wait, realtime
  int count = 0;       // frames
  std::string text;    // tap target, ads policy, clock argument, screenshot file
  int from = 0, to = 0;  // drag: cells 0..14, `to` may be kDeleteZone; grab: from; drop: to
  engine::Vec2 point{};  // pointer down / move, screen pixels
  bool on = false;       // focus gained, pause on
};

// Limits that keep one line from running for ever: wait at most a day of game time, realtime at
// most an hour, frames at most ten million.
constexpr double kMaxWaitSeconds = 86400;
constexpr double kMaxRealtimeSeconds = 3600;
constexpr int kMaxFrames = 10'000'000;

struct ParsedLine {
  std::optional<ScriptCommand> command;  // none for blank and comment lines, and on error
  std::string error;                     // set when the line is not a valid command
};

ParsedLine parseScriptLine(std::string_view line);

}  // namespace app
