// plonko-gurbit: the game. Opens the data folder and its settings store, loads the content, builds
// the scenes, and runs them in a window or headless.
#include <cstdio>
#include <memory>

#include "analytics/core/OrvexHost.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/host/EngineOrvexHost.h"
#include "analytics/messages/MessageJournal.h"
#include "ads/JoxMediation_IS_Adapter.h"
#include "app/AppSettings.h"
#include "app/Language.h"
#include "app/Runner.h"
#include "app/ServiceAddresses.h"
#include "app/StopSignal.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Redact.h"
#include "engine/core/WallClock.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/FolderLock.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "meta/RatingPopup.h"
#include "platform/Services.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"

int main(int argc, char** argv) {
  std::string error;
  AppSettings settings = AppSettings::parse(argc, argv, error);
  if (settings.help) {
    std::fputs(AppSettings::usage().c_str(), stdout);
    return 0;
  }
  if (!error.empty()) {
    // The refused text may be an address with a password in it (say "--ab-url=http://u:p@host").
    std::fprintf(stderr, "plonko-gurbit: %s\n%s", engine::withoutCredentials(error).c_str(), AppSettings::usage().c_str());
    return 2;
  }
  if (!settings.clock.empty() && !engine::WallClock::setLocalNow(settings.clock)) return 2;
  if (settings.seed) engine::Random::seed(*settings.seed);
  app::applyPresentationSettings(settings);

  auto content = GameContent::load(GameContent::defaultDir(), error);
  if (!content) {
    std::fprintf(stderr, "plonko-gurbit: bad content: %s\n", error.c_str());
    return 1;
  }
  if (!app::loadTexts(GameContent::defaultDir(), error)) {
    std::fprintf(stderr, "plonko-gurbit: bad content: %s\n", error.c_str());
    return 1;
  }
  if (!app::checkArt(content->art, error)) {
    std::fprintf(stderr, "plonko-gurbit: bad content: %s\n", error.c_str());
    return 1;
  }
  if (!settings.artSheet.empty()) return app::writeArtSheet(*content, settings.artSheet) ? 0 : 1;
  auto shared = std::make_shared<const GameContent>(std::move(*content));
  // From here on SIGTERM and SIGINT take the normal stop path below. (Before, nothing is open that a
  // signal could lose.)
  app::installStopSignals();

  auto folder = engine::DataFolder::resolve(settings.dataDir);
  // Before the store is opened and before any waiting message can be sent: a second game on the
  // folder stops here, and the first keeps its progress and its messages to itself.
  engine::FolderLock::Outcome lockOutcome{};
  std::string lockMessage;
  const auto folderLock = engine::FolderLock::acquire(folder, lockOutcome, lockMessage);
  if (lockOutcome == engine::FolderLock::Outcome::Busy) {
    std::fprintf(stderr, "plonko-gurbit: %s\n", lockMessage.c_str());
    return 1;
  }
  if (!folderLock) engine::Log::warning("DataFolder: " + lockMessage);
  auto store = engine::SettingsStore::open(engine::DataFolder::settingsFile(folder));
  engine::PlayerPrefs::bind(store.get());
  if (!app::chooseLanguage(settings.lang, error)) {
    std::fprintf(stderr, "plonko-gurbit: %s\n", error.c_str());
    return 2;
  }
  engine::Log::info("Data folder: " + folder.string());
  // The vendor stand-ins record into the data folder; rewarded requests end as --ads says (headless
  // runs close a shown ad by themselves, the window waits for its close button); the analytics
  // check answers as --analytics-check says.
  const bool headless = settings.headless || !settings.script.empty() || settings.autoplay > 0;
  platform::JsonLinesRecorder::setFolder(folder);
  platform::AdNetwork::install(std::make_shared<platform::LocalAdNetwork>(
      platform::parseAdPolicy(settings.ads).value_or(platform::AdPolicy::complete), headless));
  platform::Analytics::install(std::make_shared<platform::LocalAnalytics>(
      platform::parseDependencyStatus(settings.analyticsCheck).value_or(platform::DependencyStatus::Available)));
  JoxMediation_IS_Adapter::buildAppKey = settings.mediationKey;

  // Service addresses from the settings; a bad one is refused with a line and left unset.
  app::applyServiceAddresses(settings);

  // Waiting analytics messages are journalled beside the settings, so a kill does not lose them.
  orvex::MessageJournal::SetFolder(folder.string());
  RatingPopup::store_url = settings.storeUrl;

  int status = 0;
  {
    engine::Engine engine;
    // Headless runs lay the frame out as a window of this size would (the pointer, the dump).
    if (settings.windowW > 0) engine.setScreenSize(settings.windowW, settings.windowH);
    app::quitOnStopRequest(engine);
    orvex_host::EngineOrvexHost host;
    // The SDK itself is started by the ad facade of the first scene.
    orvex::SetHost(&host);
    scenes::registerScenes(shared);
    engine.scenes().loadNow(0);
    status = headless ? app::runHeadless(engine, settings) : app::runDesktop(engine, settings);
    // The window closed, the script quit, the run ended or a signal asked to stop: one stop path.
    if (!app::quitIfStopRequested(engine)) engine.quit();
    if (!settings.screenshot.empty() && !app::writeScreenshot(engine, settings.screenshot) && status == 0) status = 1;
    if (!orvex::Shutdown()) engine::Log::warning("Analytics threads did not stop within 1 s");
    orvex::SetHost(nullptr);
  }
  store->save();
  engine::PlayerPrefs::bind(nullptr);
  if (app::stopRequested()) engine::Log::info("Stopped on request; progress and waiting messages are stored");
  return status;
}
