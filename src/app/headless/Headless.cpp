#include "app/Runner.h"
#include "engine/core/Engine.h"

namespace app {

int runHeadless(engine::Engine& engine, const AppSettings& settings) {
  engine.advance(settings.seconds);
  return 0;
}

}  // namespace app
