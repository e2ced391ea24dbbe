// plonko-gurbit: the game. Opens the data folder and its settings store, then runs the frame loop.
#include <cstdio>
#include <memory>

#include "app/AppSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"

int main(int argc, char** argv) {
  std::string error;
  AppSettings settings = AppSettings::parse(argc, argv, error);
  if (settings.help) {
    std::fputs(AppSettings::usage().c_str(), stdout);
    return 0;
  }
  if (!error.empty()) {
    std::fprintf(stderr, "plonko-gurbit: %s\n%s", error.c_str(), AppSettings::usage().c_str());
    return 2;
  }
  if (!settings.clock.empty() && !engine::WallClock::setLocalNow(settings.clock)) return 2;
  if (settings.seed) engine::Random::seed(*settings.seed);

  auto folder = engine::DataFolder::resolve(settings.dataDir);
  auto store = engine::SettingsStore::open(engine::DataFolder::settingsFile(folder));
  engine::PlayerPrefs::bind(store.get());
  engine::Log::info("Data folder: " + folder.string());

  {
    engine::Engine engine;
    if (!settings.headless) engine::Log::warning("The desktop window is not built yet; running headless");
    engine.advance(settings.seconds);
    engine.quit();
  }
  store->save();
  engine::PlayerPrefs::bind(nullptr);
  return 0;
}
