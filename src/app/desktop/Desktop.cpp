#include "app/Runner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {

int runDesktop(engine::Engine& engine, const AppSettings& settings) {
  engine::Log::warning("The desktop window is not built yet; running headless");
  return runHeadless(engine, settings);
}

bool writeScreenshot(engine::Engine&, const std::string& path) {
  engine::Log::error("Screenshots are not available yet: " + path);
  return false;
}

}  // namespace app
