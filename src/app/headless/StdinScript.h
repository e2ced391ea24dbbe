#pragma once
// A script read from standard input, as another program writes it: lines are run as they arrive
// (within the bounds of ScriptLines), each followed by a flush of the output, and a stop request
// (SIGTERM, SIGINT) ends the wait for the next line within a tenth of a second, whichever thread
// the signal reached.
namespace engine {
class Engine;
}

namespace app {

class ScriptRunner;

// Runs the lines of standard input until its end, the script's `quit` or a stop request.
void runStdinScript(ScriptRunner& runner, engine::Engine& engine);

}  // namespace app
