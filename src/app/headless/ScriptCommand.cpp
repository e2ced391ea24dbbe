/*
 * Turns one line of script text into a checked command or an error message, and runs nothing
 * itself. The text is cut at the first '#' and split at whitespace; the first word picks a branch,
 * which checks the word count and the ranges before it hands back a command. No state is kept
 * between calls, so lines can be parsed in any order. A blank line yields neither command nor
 * error, so a caller has to tell three outcomes apart.
 */
#include "app/headless/ScriptCommand.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "platform/IAdNetwork.h"

namespace app {
namespace {

// The whole word must be consumed: "5s" stops at the 's' and is refused. from_chars accepts "inf"
// and "nan", hence the isfinite test.
bool toDouble(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool toInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

ParsedLine fail(std::string why) { return {std::nullopt, std::move(why)}; }
ParsedLine ok(ScriptCommand c) { return {std::move(c), {}}; }

ParsedLine seconds(ScriptCommand::Op op, const std::vector<std::string>& w, double max) {
  ScriptCommand c;
  c.op = op;
  // The size test comes first because w[1] exists only when it passes.
  if (w.size() != 2 || !toDouble(w[1], c.seconds) || c.seconds < 0 || c.seconds > max)
    return fail(w[0] + " needs seconds from 0 to " + std::to_string(static_cast<long>(max)));
  return ok(c);
}

ParsedLine choice(ScriptCommand::Op op, const std::vector<std::string>& w, const char* yes, const char* no) {
  if (w.size() != 2 || (w[1] != yes && w[1] != no)) return fail(w[0] + " needs " + yes + " or " + no);
  ScriptCommand c;
  c.op = op;
  c.on = w[1] == yes;
  return ok(c);
}

// `out` may already hold a refused number such as 15 when this returns false, so callers must drop
// the command then.
bool cell(const std::string& s, int& out) { return toInt(s, out) && out >= 0 && out < ScriptCommand::kCells; }

}  // namespace

ParsedLine parseScriptLine(std::string_view line) {
  // The cut comes before the split, so a '#' inside a word also ends the line: "tap a#b" taps "a".
  if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::istringstream in{std::string(line)};
  std::vector<std::string> w;
  for (std::string word; in >> word;) w.push_back(word);
  if (w.empty()) return {};

  using Op = ScriptCommand::Op;
  const std::string& name = w[0];
  ScriptCommand c;
  auto bare = [&](Op op) {
    if (w.size() != 1) return fail(name + " takes no arguments");
    c.op = op;
    return ok(c);
  };
  auto oneText = [&](Op op, const char* what) {
    if (w.size() != 2) return fail(name + " needs " + what);
    c.op = op;
    c.text = w[1];
    return ok(c);
  };

  if (name == "wait") return seconds(Op::Wait, w, kMaxWaitSeconds);
  if (name == "realtime") return seconds(Op::Realtime, w, kMaxRealtimeSeconds);
  if (name == "frames") {
    c.op = Op::Frames;
    if (w.size() != 2 || !toInt(w[1], c.count) || c.count < 0 || c.count > kMaxFrames)
      return fail("frames needs a count from 0 to " + std::to_string(kMaxFrames));
    return ok(c);
  }
  if (name == "tap") return oneText(Op::Tap, "a button name or path");
  if (name == "drag") {
    c.op = Op::Drag;
    if (w.size() != 3 || !cell(w[1], c.from)) return fail("drag needs a cell 0-14 and a cell 0-14 or delete");
    // The zone is reachable only by its word: "drag 3 delete" gives from 3 and to -1, while "drag
    // 3 -1" fails in cell().
    if (w[2] == "delete") c.to = ScriptCommand::kDeleteZone;
    else if (!cell(w[2], c.to)) return fail("drag needs a cell 0-14 and a cell 0-14 or delete");
    return ok(c);
  }
  if (name == "grab") {
    c.op = Op::Grab;
    if (w.size() != 2 || !cell(w[1], c.from)) return fail("grab needs a cell 0-14");
    return ok(c);
  }
  if (name == "drop") {
    c.op = Op::Drop;
    if (w.size() == 2 && w[1] == "bin") c.to = ScriptCommand::kDeleteZone;
    else if (w.size() != 2 || !cell(w[1], c.to)) return fail("drop needs a cell 0-14 or bin");
    return ok(c);
  }
  if (name == "pointer") {
    if (w.size() == 2 && w[1] == "up") {
      c.op = Op::PointerUp;
      return ok(c);
    }
    double x = 0, y = 0;
    // Negative coordinates pass, so a point may lie off the screen.
    if (w.size() == 4 && (w[1] == "down" || w[1] == "move") && toDouble(w[2], x) && toDouble(w[3], y) &&
        std::fabs(x) < 1e6 && std::fabs(y) < 1e6) {
      c.op = w[1] == "down" ? Op::PointerDown : Op::PointerMove;
      c.point = {static_cast<float>(x), static_cast<float>(y)};
      return ok(c);
    }
    return fail("pointer needs down X Y, move X Y or up");
  }
  if (name == "sweep") return bare(Op::Sweep);
  if (name == "ads") {
    // The policy is parsed only to validate it; the command carries the word itself.
    if (w.size() != 2 || !platform::parseAdPolicy(w[1])) return fail("ads needs complete, fail, unavailable or backup");
    return oneText(Op::Ads, "a policy");
  }
  // Only the word count is checked here; the argument is passed on unparsed.
  if (name == "clock") return oneText(Op::Clock, "+5m, +2h, +1d or a local time such as 2026-12-22T08:00:00");
  if (name == "focus") return choice(Op::Focus, w, "gained", "lost");
  if (name == "pause") return choice(Op::Pause, w, "on", "off");
  if (name == "quit") return bare(Op::Quit);
  if (name == "dump") return bare(Op::Dump);
  if (name == "screenshot") return oneText(Op::Screenshot, "a file name");
  return fail("unknown command '" + name + "'");
}

}  // namespace app
