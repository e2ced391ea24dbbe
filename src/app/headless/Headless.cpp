#include <fstream>
#include <iostream>

#include "app/Runner.h"
#include "app/StopSignal.h"
#include "app/headless/AutoPlayer.h"
#include "app/headless/ScriptRunner.h"
#include "app/headless/StdinScript.h"
#include "app/replay/Session.h"
#include "engine/core/Engine.h"

namespace app {

// A script runs first (from a file, or standard input for "-"); then the bot plays its levels.
// With neither, `seconds` of game time run. Error lines of the script do not change the status.
int runHeadless(engine::Engine& engine, const AppSettings& settings) {
  if (session::replaying()) return session::replay(engine);
  if (!settings.script.empty()) {
    ScriptRunner runner(engine, std::cout);
    if (settings.script == "-") {
      runStdinScript(runner, engine);
    } else {
      std::ifstream in(settings.script);
      if (!in) {
        std::cerr << "plonko-gurbit: cannot read the script " << settings.script << '\n';
        return 1;
      }
      runner.run(in);
    }
    if (runner.quitRequested()) {
      if (settings.autoplay > 0)
        std::cerr << "plonko-gurbit: the script quit, so the bot's " << settings.autoplay << " levels (--autoplay) did not run\n";
      return 0;
    }
  }
  if (engine.quitting()) return 0;
  if (settings.autoplay > 0) {
    AutoPlayer bot(engine, std::cout);
    bot.run(settings.autoplay);
  } else if (settings.script.empty()) {
    advanceWhilePlaying(engine, settings.seconds);
  }
  return 0;
}

}  // namespace app
