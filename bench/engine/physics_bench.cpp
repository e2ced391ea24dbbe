// One physics step of two armies of sphere colliders with rigid bodies walking into each other:
// n allies against n enemies (50 x 50 and 200 x 200), measured once the front lines are pressed
// together, so the step finds, separates and reports a full battle's contacts.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {
// Listens to contacts as the units' melee code does, so reports reach a real hook.
struct Toucher : Component {
  int stays = 0;
  void OnCollisionStay(const Collision& c) override { stays += c.gameObject != nullptr; }
};

void army(int n, int columns, float side, const char* tag) {
  for (int i = 0; i < n; ++i) {
    GameObject* o = GameObject::create(std::string(tag) + std::to_string(i));
    o->setTag(tag);
    float x = 1.2f * static_cast<float>(i % columns - columns / 2);
    float z = side * (0.6f + 1.2f * static_cast<float>(i / columns));
    o->transform().setPosition({x, 0, z});
    o->addComponent<SphereCollider>()->radius = 0.5f;
    auto* rb = o->addComponent<Rigidbody>();
    rb->velocity = {0, 0, -side * 3.0f};
    rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    o->addComponent<Toucher>();
  }
}
}  // namespace

static void BM_PhysicsStepArmies(benchmark::State& state) {
  Log::setConsole(false);
  const int n = static_cast<int>(state.range(0));
  Engine engine;
  army(n, n >= 200 ? 20 : 10, -1, "ally");
  army(n, n >= 200 ? 20 : 10, 1, "enemy");
  engine.runFrames(60);  // one second of walking: the lines meet and press
  Physics& physics = engine.physics();
  for (auto _ : state) physics.step();
  state.counters["colliders"] = 2.0 * n;
  state.counters["contacts"] = static_cast<double>(physics.contactCount());
}
BENCHMARK(BM_PhysicsStepArmies)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
