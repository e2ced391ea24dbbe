// The desktop runner and the screenshot entry point of the automation.
#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FontLocator.h"
#include "app/desktop/Screenshot.h"
#include "engine/core/Engine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Redact.h"
#include "units/UnitFigure.h"

#include <SDL.h>

namespace app {

void applyPresentationSettings(const AppSettings& settings) {
  FontLocator::setOverride(settings.font);
  ArtLibrary::setOverride(settings.artDir);
}

std::function<std::optional<engine::Rect>(const std::string&)> figureBoxesOf(const ArtTable& table) {
  return [table](const std::string& name) -> std::optional<engine::Rect> {
    std::optional<ArtTable::Box> b = table.figureBox(name);
    if (!b) return std::nullopt;
    return engine::Rect{(*b)[0], (*b)[1], (*b)[2] - (*b)[0], (*b)[3] - (*b)[1]};
  };
}

bool checkArt(const ArtTable& table, std::string& error) {
  std::filesystem::path dir = ArtLibrary::defaultDir();
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) error = table.missingFile(dir);
  if (!error.empty()) return false;
  ArtLibrary::configure(table, dir);
  // Figures are laid out with their pictures' proportions, drawn or not (the pointer, the dump).
  unit_figure::setAspectSource([](const std::string& name) {
    const auto [w, h] = ArtLibrary::shared().size(name);
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 0.0f;
  });
  // Figures are sized by their pictures' opaque boxes, from the table (no picture decoded), only
  // where the pictures are there to be drawn: the stand-in shapes fill their whole box.
  if (std::filesystem::is_directory(dir, ec)) unit_figure::setFigureBoxSource(figureBoxesOf(table));
  else unit_figure::setFigureBoxSource({});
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
  // Only web addresses go to the system's browser.
  engine::Application::setURLOpener([](const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
      engine::Log::warning("Not opened (not a web address): " + engine::withoutCredentials(url));
      return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) engine::Log::warning(std::string("The address could not be opened: ") + SDL_GetError());
  });
  WindowScript script;
  if (!settings.windowScript.empty()) {
    if (!script.load(settings.windowScript)) {
      engine::Log::error("Cannot read the window script " + settings.windowScript);
      return 1;
    }
    window.drive(&script);
  }
  int status = window.run(settings.screenshotAfter);
  engine::Application::setURLOpener(nullptr);
  return status;
}

bool writeScreenshot(engine::Engine& engine, const std::string& path) { return Screenshot::save(engine, path); }

}  // namespace app
