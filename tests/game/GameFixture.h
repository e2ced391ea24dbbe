#pragma once
// The game scene built headless from the shipped content, at the fixed step, with a fresh settings
// store and a seeded random source per test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "analytics/messages/OrvexXJox.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/LevelControl.h"
#include "meta/WinPopup.h"
#include "scenes/GameScene.h"
#include "units/Ally.h"
#include "units/Enemy.h"

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    engine::Log::setConsole(false);
    store_ = engine::SettingsStore::inMemory();
    engine::PlayerPrefs::bind(store_.get());
    engine::Random::seed(12345);
    engine::WallClock::setLocalNow("2026-12-22T08:00:00");
    WinPopup::isWin = true;
    orvex::OrvexXJox::Instance().clearRecorded();
    std::string error;
    auto loaded = GameContent::load(GameContent::defaultDir(), error);
    if (!loaded) throw std::runtime_error("content: " + error);
    content_ = std::make_shared<const GameContent>(std::move(*loaded));
    engine::Engine::Config c;
    c.rethrowErrors = true;
    engine_ = std::make_unique<engine::Engine>(c);
  }
  ~GameTest() override {
    engine_.reset();
    engine::PlayerPrefs::bind(nullptr);
    engine::WallClock::reset();
    engine::Log::setConsole(true);
  }

  // Builds the game scene; the controller loads PrefData.level_unlock one frame later.
  void startGame() {
    scenes::registerScenes(content_);
    engine_->scenes().loadNow(1);
    frames(3);
  }
  void frames(int n) { engine_->runFrames(n); }
  void advance(double s) { engine_->advance(s); }
  LevelControl& lc() { return *LevelControl::instance; }
  // Every unit switches to battle mode, as the start button does.
  void startFight() {
    for (Ally* a : lc().allies) a->StartAttack();
    for (Enemy* e : lc().enemies) e->StartAttack();
  }
  // Runs until the battle is decided or `limit` seconds have passed.
  bool fightUntilDecided(double limit = 120) {
    double t = 0;
    while (lc().winstatus == winstatus::none && t < limit) {
      frames(1);
      t += engine_->fixedStep();
    }
    return lc().winstatus != winstatus::none;
  }

  std::unique_ptr<engine::SettingsStore> store_;
  std::shared_ptr<const GameContent> content_;
  std::unique_ptr<engine::Engine> engine_;
};
