// Reading an automation script: every line gives a command, an error text, or nothing (blank or
// comment), never two of them, and a command's numbers stay within the limits the runner relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/headless/ScriptCommand.h"

namespace {

bool cell(int c) { return c >= 0 && c < app::ScriptCommand::kCells; }

void check(const app::ParsedLine& p) {
  if (p.command && !p.error.empty()) std::abort();
  if (!p.command) return;
  const app::ScriptCommand& c = *p.command;
  using Op = app::ScriptCommand::Op;
  switch (c.op) {
    case Op::Wait:
      if (!(c.seconds >= 0 && c.seconds <= app::kMaxWaitSeconds)) std::abort();
      break;
    case Op::Realtime:
      if (!(c.seconds >= 0 && c.seconds <= app::kMaxRealtimeSeconds)) std::abort();
      break;
    case Op::Frames:
      if (c.count < 0 || c.count > app::kMaxFrames) std::abort();
      break;
    case Op::Drag:
      if (!cell(c.from) || !(cell(c.to) || c.to == app::ScriptCommand::kDeleteZone)) std::abort();
      break;
    case Op::PointerDown:
    case Op::PointerMove:
      if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y)) std::abort();
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const size_t end = text.find('\n');
    check(app::parseScriptLine(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return 0;
}
