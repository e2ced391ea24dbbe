#pragma once
// The game scene built headless from the shipped content for one fuzz input, as the game starts
// it: a fresh engine on the fixed step, a settings store in memory (or the one given), the seeded
// random source and a fixed wall clock. The content is read once per process.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzQuiet.h"
#include "analytics/messages/OrvexXJox.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/UIController.h"
#include "meta/WinPopup.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"

class FuzzGame {
 public:
  // `store` null: a fresh store in memory, holding a consent answer so that no question covers the
  // screen.
  explicit FuzzGame(std::unique_ptr<engine::SettingsStore> store = nullptr) {
    fuzzQuietLog();
    if (!store) {
      store = engine::SettingsStore::inMemory();
      store->setInt("rate_gdpr", 1);
      store->setInt("rate_gdpr_value", 1);
    }
    store_ = std::move(store);
    engine::PlayerPrefs::bind(store_.get());
    engine::Random::seed(12345);
    engine::WallClock::setLocalNow("2026-12-22T08:00:00");
    WinPopup::resetRun();
    UIController::resetRun();
    LuckyWheelPopup::spin_at = 0;
    orvex::OrvexXJox::Instance().clearRecorded();
    engine::Engine::Config c;
    c.rethrowErrors = true;  // an exception escaping game code is a finding, not a log line
    engine_ = std::make_unique<engine::Engine>(c);
    scenes::registerScenes(content());
    engine_->scenes().loadNow(1);
    engine_->runFrames(3);
  }
  ~FuzzGame() {
    engine_.reset();
    engine::PlayerPrefs::bind(nullptr);
    engine::WallClock::reset();
  }
  FuzzGame(const FuzzGame&) = delete;
  FuzzGame& operator=(const FuzzGame&) = delete;

  engine::Engine& engine() { return *engine_; }

  static std::shared_ptr<const GameContent> content() {
    static const std::shared_ptr<const GameContent> c = [] {
      std::string error;
      auto loaded = GameContent::load(PG_CONTENT_DIR, error);
      if (!loaded) std::abort();
      return std::make_shared<const GameContent>(std::move(*loaded));
    }();
    return c;
  }

 private:
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::Engine> engine_;
};

// libFuzzer checks every input for leaks whenever its allocations and frees do not pair up, which
// a game scene (caches, pools that only grow) never does: that check would take most of the run.
// Targets that build the game switch it off here; the leak check at the end of the run still runs.
// (Defined in this header: each target is one source file.)
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static std::vector<char*> args;
  args.assign(*argv, *argv + *argc);
  for (char* a : args)
    if (std::string_view(a).starts_with("-detect_leaks=")) return 0;
  static char off[] = "-detect_leaks=0";
  args.insert(args.begin() + 1, off);
  args.push_back(nullptr);
  *argv = args.data();
  ++*argc;
  return 0;
}
