// Drawing one frame of the largest battle (15 allies against the level with the most enemies)
// at 540 x 960 with SDL's software renderer, as screenshots and a window without acceleration do.
// Only the drawing is timed; the battle is set up and advanced beforehand.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>

#include "app/desktop/FrameRenderer.h"
#include "app/desktop/Screenshot.h"
#include "engine/core/Engine.h"
#include "game/GameBenchSetUp.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/GridSelection.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"
#include "units/Ally.h"
#include "units/Enemy.h"

using namespace engine;

// One timed frame, out of line so that a profiler can collect just these
// (valgrind --tool=callgrind --toggle-collect='drawFrame*').
static __attribute__((noinline)) void drawFrame(app::FrameRenderer& frame, Engine& engine, SDL_Renderer* renderer) {
  frame.draw(engine);
  SDL_RenderFlush(renderer);
}

static void BM_DrawLargestBattleFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::unique_ptr<SettingsStore> store;
  auto shared = gameBenchSetUp(state, store, 7);
  if (!shared) return;
  {
    Engine engine;
    // A player who has reached the biggest level and answered the consent question on an earlier
    // start: no lesson overlay and no popup over the battle.
    PlayerPrefs::SetInt("rate_gdpr", 1);
    PlayerPrefs::SetInt("rate_gdpr_value", 1);
    int biggest = static_cast<int>(shared->levels.biggestLevel());
    PrefData::set_level_unlock(biggest);
    scenes::registerScenes(shared);
    engine.scenes().loadNow(1);
    engine.runFrames(3);
    LevelControl& lc = *LevelControl::instance;
    lc.LoadLevel(biggest);
    engine.runFrames(2);
    int n = 0;
    for (Transform* cell : lc.GetGridAvailable()) {
      lc.SpawnAlly(cell, static_cast<::evolution>(4 + n % 6), n % 2 ? animal_type::human : animal_type::animal, false, false);
      ++n;
    }
    for (Ally* a : lc.allies) a->StartAttack();
    for (Enemy* e : lc.enemies) e->StartAttack();
    lc.camera->setPosition({0, 16.76f, -11.09f});
    lc.camera->setEulerAngles({60, 0, 0});
    state.counters["allies"] = static_cast<double>(lc.allies.size());
    state.counters["enemies"] = static_cast<double>(lc.enemies.size());
    engine.advance(1.5);  // walking, the first blows, projectiles and hit effects

    app::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface.get());
    {
      app::FrameRenderer frame(renderer);
      frame.draw(engine);  // fills the text cache, as every frame after the first finds it
      for (auto _ : state) drawFrame(frame, engine, renderer);
      state.counters["items"] = static_cast<double>(frame.lastItemCount());
    }
    // PG_BENCH_FRAME=FILE.png keeps the frame drawn, to compare the picture before and after a change.
    if (const char* path = std::getenv("PG_BENCH_FRAME"); path && *path) IMG_SavePNG(surface.get(), path);
    SDL_DestroyRenderer(renderer);
  }
  PlayerPrefs::bind(nullptr);
}
BENCHMARK(BM_DrawLargestBattleFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
