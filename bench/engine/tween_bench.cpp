// Killing the tweens of one target while thousands of others run, as a unit's blow does every
// time it restarts its own tweens: the cost should follow the tweens on that target, not all.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

using namespace engine;

static void BM_TweenKillByTarget(benchmark::State& state) {
  Log::setConsole(false);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  std::vector<Transform*> targets;
  for (int i = 0; i < n; ++i) {
    Transform& t = GameObject::create("o")->transform();
    targets.push_back(&t);
    tween::move(t, {1, 0, 0}, 1.0).loops(-1, LoopType::Yoyo);
  }
  engine.step(1.0 / 60);
  size_t i = 0;
  for (auto _ : state) {
    Transform& t = *targets[i++ % targets.size()];
    benchmark::DoNotOptimize(tween::kill(t));
    tween::move(t, {1, 0, 0}, 1.0).loops(-1, LoopType::Yoyo);
    if (i % 256 == 0) {  // a frame now and then, as in a game, lets the manager drop what was killed
      state.PauseTiming();
      engine.step(0);
      state.ResumeTiming();
    }
  }
  state.counters["tweens"] = static_cast<double>(engine.tweens().count());
}
BENCHMARK(BM_TweenKillByTarget)->Arg(100)->Arg(3000)->Unit(benchmark::kNanosecond);
