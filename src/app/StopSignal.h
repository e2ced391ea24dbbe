#pragma once
// SIGTERM and SIGINT (a logout, `timeout`, Ctrl-C) ask the game to stop. The handler only records
// the request; the frame loops, desktop and headless, see it and leave through the same stop path
// as closing the window or the script's `quit`: the engine's quit event (the analytics stop hooks
// store what is waiting), then the normal end of main. A second signal ends the process at once.
namespace engine {
class Engine;
}

namespace app {

// Installs the handlers; a request made before the frame loop runs is kept for it.
void installStopSignals();
// A signal asked the game to stop.
bool stopRequested();
// When a stop was requested and `engine` has not quit yet: logs the signal and quits it. True when
// the engine is quitting afterwards.
bool quitIfStopRequested(engine::Engine& engine);
// Checks for a request at the end of every frame of `engine`. Returns the hook's id.
int quitOnStopRequest(engine::Engine& engine);
// Runs frames at the fixed step for `seconds` of unscaled time, or until the engine quits.
void advanceWhilePlaying(engine::Engine& engine, double seconds);

}  // namespace app
