// One frame step with 1,000 active objects each with an updating component and 1,000 tweens.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {
struct Spinner : Component {
  float angle = 0;
  void Update() override {
    // A step of 1/60 s adds 1.5 degrees, so every object's transform really changes in each
    // measured frame.
    angle += 90.0f * static_cast<float>(Time::deltaTime());
    transform().setLocalEulerAngles({0, angle, 0});
  }
};
}  // namespace

static void BM_FrameStep1000Objects1000Tweens(benchmark::State& state) {
  Log::setConsole(false);
  Engine engine;
  for (int i = 0; i < 1000; ++i) {
    GameObject* o = GameObject::create("o" + std::to_string(i));
    o->addComponent<Spinner>();
    // One pass takes 1.0 s, about 60 steps; looping keeps the tweens running however many
    // iterations are timed.
    tween::move(o->transform(), {static_cast<float>(i), 1, 0}, 1.0).loops(-1, LoopType::Yoyo);
  }
  // The first step runs untimed, which keeps any first-frame work of the new objects and tweens
  // out of the result.
  engine.step(1.0 / 60);
  for (auto _ : state) engine.step(1.0 / 60);
  state.counters["tweens"] = static_cast<double>(engine.tweens().count());
}
BENCHMARK(BM_FrameStep1000Objects1000Tweens)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
