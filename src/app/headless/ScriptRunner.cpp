/*
 * Cuts a command stream into lines, carries out each against the engine and writes the results to
 * one output. The bytes go from run through ScriptLines to runLine, which parses the text and
 * turns an error returned by execute into an ERROR line. An error does not end the script. Only
 * quit, a stop request, the end of the input or the script limit does, and quit_ carries the first
 * of these from execute back to the reading loop.
 */
#include "app/headless/ScriptRunner.h"

#include <algorithm>
#include <chrono>
#include <istream>
#include <ostream>
#include <thread>

#include "app/Runner.h"
#include "app/StopSignal.h"
#include "app/headless/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "platform/Services.h"

namespace app {

int ScriptRunner::run(std::istream& in) {
  int errors = 0;
  // A stop request (a signal) ends the script like its own `quit`, also one made while no frame ran.
  auto goOn = [&] { return !quit_ && !quitIfStopRequested(engine_); };
  const ScriptLines::Handler onLine = [&](const ScriptLines::Line& line) {
    if (!runLine(line)) errors++;
    return goOn();
  };
  ScriptLines lines;
  char buf[4096];
  // A read that meets the end of the input sets the stream's fail state but still reports its
  // bytes in gcount, so they are fed before this condition ends the loop.
  while (!lines.stopped() && goOn() && in) {
    in.read(buf, sizeof buf);
    if (in.gcount() > 0) lines.feed(std::string_view(buf, static_cast<size_t>(in.gcount())), onLine);
  }
  // Skipped after a quit or a stop, so that an unfinished line behind `quit` is not run.
  if (!lines.stopped() && goOn()) lines.finish(onLine);
  out_.flush();
  return errors;
}

bool ScriptRunner::runLine(const ScriptLines::Line& line) {
  if (line.error.empty()) return runLine(line.text, line.number);
  out_ << "ERROR line " << line.number << ": " << line.error << '\n';
  return false;
}

bool ScriptRunner::runLine(const std::string& line, int lineNumber) {
  // Editors that save UTF-8 with a byte-order mark put it before the first command.
  std::string_view text = line;
  if (lineNumber == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  ParsedLine parsed = parseScriptLine(text);
  std::string error = parsed.error;
  // A parse that gives neither a command nor an error counts as success and writes nothing.
  if (parsed.command) error = execute(*parsed.command);
  if (error.empty()) return true;
  out_ << "ERROR line " << lineNumber << ": " << error << '\n';
  return false;
}

std::string ScriptRunner::execute(const ScriptCommand& c) {
  using Op = ScriptCommand::Op;
  switch (c.op) {
    case Op::Wait: advanceWhilePlaying(engine_, c.seconds); return {};
    case Op::Frames: engine_.runFrames(c.count); return {};
    case Op::Realtime: realtime(c.seconds); return {};
    case Op::Tap: {
      // An empty text means done; anything else gets the command in front, so that a failed tap on
      // btn_start reads "tap btn_start: " and the reason.
      std::string e = pointer_.tap(c.text);
      return e.empty() ? e : "tap " + c.text + ": " + e;
    }
    case Op::Drag: {
      std::string e = pointer_.drag(c.from, c.to);
      return e.empty() ? e : "drag: " + e;
    }
    case Op::Grab: {
      std::string e = pointer_.grab(c.from);
      return e.empty() ? e : "grab: " + e;
    }
    case Op::Drop: {
      std::string e = pointer_.drop(c.to);
      return e.empty() ? e : "drop: " + e;
    }
    case Op::PointerDown: pointer_.down(c.point); return {};
    case Op::PointerMove: pointer_.move(c.point); return {};
    case Op::PointerUp: pointer_.up(); return {};
    case Op::Sweep: {
      std::string e = pointer_.sweep();
      return e.empty() ? e : "sweep: " + e;
    }
    case Op::Ads: {
      // The policy belongs to LocalAdNetwork alone; with another network the cast gives null and
      // the command ends as an error line.
      auto* local = dynamic_cast<platform::LocalAdNetwork*>(&platform::AdNetwork::current());
      if (!local) return "ads: the installed ad network has no outcome policy";
      local->setPolicy(*platform::parseAdPolicy(c.text));
      return {};
    }
    case Op::Clock:
      return engine::WallClock::applyCommand(c.text) ? std::string() : "clock: cannot read '" + c.text + "'";
    case Op::Focus: engine_.setFocus(c.on); return {};
    case Op::Pause: engine_.setPause(c.on); return {};
    case Op::Quit:
      engine_.quit();
      quit_ = true;
      return {};
    case Op::Dump: out_ << stateLine(engine_) << '\n'; return {};
    case Op::Screenshot:
      return writeScreenshot(engine_, c.text) ? std::string() : "screenshot: cannot write '" + c.text + "'";
  }
  return "unhandled command";
}

// Frames paced to the wall clock: each frame advances by the real time since the previous one
// (at most 0.1 s, so a stall does not become one huge step), about 60 frames a second.
void ScriptRunner::realtime(double seconds) {
  using clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration<double>(engine_.fixedStep());
  const auto start = clock::now();
  auto last = start;
  // The length is real time, so the number of frames varies with the load.
  while (std::chrono::duration<double>(clock::now() - start).count() < seconds && !engine_.quitting()) {
    // The wait counts from the previous frame, not from the start, so lost frames are not made up
    // in a burst. If a frame takes 50 ms, this returns at once and dt is about 0.05; after a stall
    // of 2 s dt is 0.1 and game time stays 1.9 s behind.
    std::this_thread::sleep_until(last + std::chrono::duration_cast<clock::duration>(frame));
    auto now = clock::now();
    double dt = std::min(0.1, std::chrono::duration<double>(now - last).count());
    last = now;
    engine_.step(dt);
  }
}

}  // namespace app
