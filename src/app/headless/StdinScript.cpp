/*
 * Runs script lines from standard input as they arrive, so another process can read the result of
 * one line before it sends the next. Bytes gather in `pending` until a newline completes a line.
 */
#include "app/headless/StdinScript.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>

#include "app/StopSignal.h"
#include "app/headless/ScriptRunner.h"

namespace app {

void runStdinScript(ScriptRunner& runner, engine::Engine& engine) {
  std::string pending;
  int number = 0;
  auto runComplete = [&] {
    for (size_t nl; !runner.quitRequested() && (nl = pending.find('\n')) != std::string::npos;) {
      std::string line = pending.substr(0, nl);
      pending.erase(0, nl + 1);
      // Lines ending in "\r\n" would otherwise carry the '\r' into the parser and error texts.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      runner.runLine(line, ++number);
      std::cout.flush();
    }
  };
  while (!runner.quitRequested() && !quitIfStopRequested(engine)) {
    pollfd in{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&in, 1, 100);  // wake now and then to see a stop request
    // Goes back to the loop's condition, where the stop request is checked.
    if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
    if (ready < 0) break;
    char buf[4096];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // end of input
    pending.append(buf, static_cast<size_t>(n));
    runComplete();
  }
  // A last line without its newline still runs.
  if (!pending.empty() && !runner.quitRequested() && !quitIfStopRequested(engine)) {
    // The added newline lets runComplete treat the rest as a complete line.
    pending += '\n';
    runComplete();
  }
  std::cout.flush();
}

}  // namespace app
