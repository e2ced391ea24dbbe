// The desktop runner and the screenshot entry point of the automation.
#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FontLocator.h"
#include "app/desktop/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {

void applyPresentationSettings(const AppSettings& settings) {
  FontLocator::setOverride(settings.font);
  ArtLibrary::setOverride(settings.artDir);
}

bool checkArt(const ArtTable& table, std::string& error) {
  std::filesystem::path dir = ArtLibrary::defaultDir();
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) error = table.missingFile(dir);
  if (!error.empty()) return false;
  ArtLibrary::configure(table, dir);
  return true;
}

int runDesktop(engine::Engine& engine, const AppSettings& settings) {
  applyPresentationSettings(settings);
  DesktopWindow window(engine);
  std::string error;
  if (!window.open(error)) {
    engine::Log::error("The game window does not open (" + error + "); run with --headless where there is no display");
    return 1;
  }
  return window.run(settings.screenshotAfter);
}

bool writeScreenshot(engine::Engine& engine, const std::string& path) { return Screenshot::save(engine, path); }

}  // namespace app
