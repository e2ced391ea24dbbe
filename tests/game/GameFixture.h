#pragma once
// The game scene built headless from the shipped content, at the fixed step, with a fresh settings
// store and a seeded random source per test.
#include <gtest/gtest.h>

#include <memory>
#include <initializer_list>
#include <string>
#include <tuple>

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
#include "meta/LuckyWheelPopup.h"
#include "meta/UIController.h"
#include "meta/WinPopup.h"
#include "scenes/GameScene.h"
#include "units/Ally.h"
#include "units/Enemy.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/GridSelection.h"
#include "platform/Haptics.h"
#include "platform/LocalHaptics.h"

// The saved-team text of units given as {type, evolution, cell}, in the order given.
inline std::string team(std::initializer_list<std::tuple<int, int, int>> units) {
  std::string s = R"({"positions":[)";
  bool first = true;
  for (auto [type, evo, cell] : units) {
    s += std::string(first ? "" : ",") + R"({"type":)" + std::to_string(type) + R"(,"evolution":)" + std::to_string(evo) +
         R"(,"index_pos":)" + std::to_string(cell) + "}";
    first = false;
  }
  return s + "]}";
}

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    engine::Log::setConsole(false);
    store_ = engine::SettingsStore::inMemory();
    engine::PlayerPrefs::bind(store_.get());
    // A device that answered the consent question with "yes" on an earlier start: no popup.
    engine::PlayerPrefs::SetInt("rate_gdpr", 1);
    engine::PlayerPrefs::SetInt("rate_gdpr_value", 1);
    engine::Random::seed(12345);
    engine::WallClock::setLocalNow("2026-12-22T08:00:00");
    WinPopup::resetRun();
    UIController::resetRun();
    LuckyWheelPopup::spin_at = 0;
    orvex::OrvexXJox::Instance().clearRecorded();
    std::string error;
    auto loaded = GameContent::load(GameContent::defaultDir(), error);
    if (!loaded) throw std::runtime_error("content: " + error);
    content_ = std::make_shared<const GameContent>(std::move(*loaded));
    engine::Engine::Config c;
    c.rethrowErrors = true;
    engine_ = std::make_unique<engine::Engine>(c);
    haptics_ = std::make_shared<platform::LocalHaptics>();
    platform::Haptics::install(haptics_);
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

  // --- the player's pointer path: screen pixels through the engine's input queue ---
  engine::Vec2 screenOf(engine::Vec3 world) {
    engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  engine::Vec2 cellPoint(int cell) { return screenOf(lc().grid->grids[static_cast<size_t>(cell)]->position()); }
  engine::Vec2 unitPoint(int cell) { return screenOf(lc().grid->grids[static_cast<size_t>(cell)]->position() + engine::Vec3{0, 0.5f, 0}); }
  void press(engine::Vec2 p) { engine_->input().queueDown(p); frames(1); }
  void moveTo(engine::Vec2 p) { engine_->input().queueMove(p); frames(1); }
  void release(engine::Vec2 p) { engine_->input().queueUp(p); frames(1); }
  // Press on the unit standing on `from`, pass over `via`, drop on `to`.
  void drag(int from, int to, std::initializer_list<int> via = {}) {
    press(unitPoint(from));
    for (int v : via) moveTo(cellPoint(v));
    moveTo(cellPoint(to));
    frames(1);
    release(cellPoint(to));
    frames(1);
  }
  // A press and release on the middle of a UI element.
  void tap(engine::GameObject* button) {
    engine::Rect r = button->getComponent<engine::RectTransform>()->screenRect();
    engine::Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
    press(c);
    release(c);
  }
  Ally* allyOn(int cell) {
    for (Ally* a : lc().allies)
      if (a->grid == lc().grid->grids[static_cast<size_t>(cell)]) return a;
    return nullptr;
  }

  std::shared_ptr<platform::LocalHaptics> haptics_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::shared_ptr<const GameContent> content_;
  std::unique_ptr<engine::Engine> engine_;
};
