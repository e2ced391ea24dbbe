// One frame of the home screen while nothing happens: the pre-battle grid with a saved team, the
// HUD shown, no pointer down. This is what the desktop build runs sixty times a second when idle.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "game/GameBenchSetUp.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/PrefData.h"
#include "scenes/GameContent.h"
#include "scenes/GameScene.h"

using namespace engine;

static void BM_IdleHomeScreenFrame(benchmark::State& state) {
  std::unique_ptr<SettingsStore> store;
  auto shared = gameBenchSetUp(state, store, 5);
  if (!shared) return;
  {
    Engine engine;
    PrefData::set_level_unlock(5);
    PrefData::set_current_team(
        R"({"positions":[{"type":0,"evolution":2,"index_pos":0},{"type":1,"evolution":1,"index_pos":1},)"
        R"({"type":0,"evolution":0,"index_pos":7}]})");
    scenes::registerScenes(shared);
    engine.scenes().loadNow(1);
    engine.advance(5);  // intro tweens and popups' first frames are over
    uint64_t moves = engine::Transform::changeCount();
    for (auto _ : state) engine.step(1.0 / 60);
    state.counters["objects"] = static_cast<double>(engine.objectCount());
    state.counters["tweens"] = static_cast<double>(engine.tweens().count());
    state.counters["moves"] = static_cast<double>(engine::Transform::changeCount() - moves);
  }
  PlayerPrefs::bind(nullptr);
}
BENCHMARK(BM_IdleHomeScreenFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
