#pragma once
// Runs an automation script against the running engine, one command per line (ScriptCommand.h).
// Output goes to `out` in command order: the STATE lines of `dump` and, for a line that is not a
// command or a command that cannot be carried out, one line "ERROR line N: why"; the script then
// goes on with its next line. `quit` ends the script. Main thread only.
#include <iosfwd>
#include <string>

#include "app/headless/PointerDriver.h"
#include "app/headless/ScriptCommand.h"
#include "app/headless/ScriptLines.h"

namespace engine {
class Engine;
}

namespace app {

class ScriptRunner {
 public:
  ScriptRunner(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out), pointer_(engine) {}

  // Runs every line of `in` (within the bounds of ScriptLines); returns the number of error lines written.
  int run(std::istream& in);
  // Runs a line of ScriptLines, or writes its error line; false when it was an error.
  bool runLine(const ScriptLines::Line& line);
  // Runs one line (numbered for error lines); false when it was an error.
  bool runLine(const std::string& line, int lineNumber);
  // Carries out a parsed command; returns the error text, empty when done.
  std::string execute(const ScriptCommand& c);
  bool quitRequested() const { return quit_; }

 private:
  void realtime(double seconds);
  engine::Engine& engine_;
  std::ostream& out_;
  PointerDriver pointer_;
  bool quit_ = false;
};

}  // namespace app
