// Script lines as the headless runner executes them, against the game scene: taps, drags, pointer
// moves, clock jumps, focus and pause in any order. Commands that only take long (waits past half
// a second, many frames, real time, screenshots) are cut short so one input stays fast. No line
// crashes the game or lets an exception escape it, and the wallets never turn negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "FuzzGame.h"
#include "app/headless/ScriptLines.h"
#include "app/headless/ScriptRunner.h"
#include "game/PrefData.h"

namespace {

// The line to run instead: a long command is shortened, a screenshot (a file write) skipped.
std::string bounded(const std::string& line) {
  const app::ParsedLine p = app::parseScriptLine(line);
  if (!p.command) return line;  // errors and comments run as they are
  using Op = app::ScriptCommand::Op;
  switch (p.command->op) {
    case Op::Wait: return p.command->seconds > 0.5 ? "wait 0.5" : line;
    case Op::Frames: return p.command->count > 30 ? "frames 30" : line;
    case Op::Realtime: return "frames 1";
    case Op::Screenshot: return "dump";
    default: return line;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;  // a few dozen commands are enough; longer inputs only take longer
  FuzzGame game;
  std::ostringstream out;
  app::ScriptRunner runner(game.engine(), out);
  app::ScriptLines lines;
  int executed = 0;
  const app::ScriptLines::Handler onLine = [&](const app::ScriptLines::Line& line) {
    if (!line.error.empty() || ++executed > 64) return false;
    runner.runLine(bounded(line.text), line.number);
    if (PrefData::long_coin() < 0 || PrefData::gem() < 0) std::abort();
    return !runner.quitRequested();
  };
  lines.feed(std::string_view(reinterpret_cast<const char*>(data), size), onLine);
  lines.finish(onLine);
  return 0;
}
