#include "app/headless/StdinScript.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <string_view>

#include "app/StopSignal.h"
#include "app/headless/ScriptRunner.h"

namespace app {

void runStdinScript(ScriptRunner& runner, engine::Engine& engine) {
  ScriptLines lines;
  const ScriptLines::Handler onLine = [&](const ScriptLines::Line& line) {
    runner.runLine(line);
    std::cout.flush();
    return !runner.quitRequested();
  };
  while (!lines.stopped() && !runner.quitRequested() && !quitIfStopRequested(engine)) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&in, 1, 100);  // wake now and then to see a stop request
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    if (ready < 0) break;
    char buf[4096];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // end of input
    lines.feed(std::string_view(buf, static_cast<size_t>(n)), onLine);
  }
  // A last line without its newline still runs.
  if (!lines.stopped() && !runner.quitRequested() && !quitIfStopRequested(engine)) lines.finish(onLine);
  std::cout.flush();
}

}  // namespace app
