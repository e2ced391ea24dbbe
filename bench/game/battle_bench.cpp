// One frame of a battle: the largest the content allows (15 allies against the biggest level), and
// synthetic battles of 50 x 50 and 200 x 200 units, so the growth of cost with unit count shows.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/Tween.h"
#include "foundation/ObjectPool.h"
#include "game/AnimalLevelData.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "scenes/GameScene.h"
#include "units/Ally.h"
#include "units/Enemy.h"

using namespace engine;

namespace {

// Owns everything one battle needs. Call start first, then optionally addSynthetic, then fight,
// since the last two work on the LevelControl that the loaded scene provides. The benchmark
// library calls a benchmark function afresh for each repetition, so a whole Battle is built and
// torn down each time.
struct Battle {
  std::unique_ptr<SettingsStore> store = SettingsStore::inMemory();
  std::shared_ptr<const GameContent> content;
  std::unique_ptr<Engine> engine;

  Battle() {
    Log::setConsole(false);
    PlayerPrefs::bind(store.get());
    // A fixed seed makes repeated runs draw the same random sequence, so their times can be
    // compared.
    Random::seed(99);
    std::string error;
    content = std::make_shared<const GameContent>(*GameContent::load(GameContent::defaultDir(), error));
    engine = std::make_unique<Engine>();
  }
  ~Battle() {
    // The engine goes first, while the preferences are still bound, so objects destroyed with it
    // can still use them. The store itself outlives both steps as a member.
    engine.reset();
    PlayerPrefs::bind(nullptr);
  }
  void start(const std::string& team, int level) {
    // Team and level are saved before the scene loads, so its start-up code finds these values and
    // not the defaults of an empty store.
    PrefData::set_current_team(team);
    PrefData::set_level_unlock(level);
    scenes::registerScenes(content);
    engine->scenes().loadNow(1);
    engine->runFrames(3);
  }
  // n extra units a side in rows, mixed kinds, tier 5.
  void addSynthetic(int n) {
    LevelControl& lc = *LevelControl::instance;
    for (int i = 0; i < n; ++i) {
      // Every third unit is human: n = 50 gives 17 humans and 33 animals on each side.
      animal_type kind = i % 3 == 0 ? animal_type::human : animal_type::animal;
      auto& allyPools = kind == animal_type::human ? lc.ally_humans_pool : lc.ally_animals_pool;
      auto& enemyPools = kind == animal_type::human ? lc.enemy_humans_pool : lc.enemy_animals_pool;
      // Rows hold 20 units, 1.5 apart, with x from -15 to 13.5. Unit 45 gets x = -7.5 and z = 3,
      // so its ally stands at z = -11 and its enemy at z = 11, mirrored across the middle.
      float x = static_cast<float>(i % 20) * 1.5f - 15, z = static_cast<float>(i / 20) * 1.5f;
      // Pool index 4 counts from zero and pairs with e5 in SetData below; change the two together,
      // for both sides.
      GameObject* a = ObjectPool::instance->Get(allyPools[4]);
      a->setActive(true);
      a->transform().setPosition({x, 0, -8 - z});
      a->getComponent<Ally>()->SetData(lc.animal_level_data->getData(kind, ::evolution::e5), false, false);
      GameObject* e = ObjectPool::instance->Get(enemyPools[4]);
      e->setActive(true);
      e->transform().setPosition({x, 0, 8 + z});
      e->getComponent<Enemy>()->SetData(lc.animal_level_data->getData(kind, ::evolution::e5));
    }
    engine->runFrames(2);
  }
  void fight() {
    LevelControl& lc = *LevelControl::instance;
    for (Ally* a : lc.allies) a->StartAttack();
    for (Enemy* e : lc.enemies) e->StartAttack();
    // Nobody dies, so every measured frame has the full battle on the field.
    for (Ally* a : lc.allies) a->hp = a->curhp = 1'000'000'000;
    // This comes after StartAttack and before the frames below, so the raised values are in place
    // before any blow of the warm-up.
    for (Enemy* e : lc.enemies) e->hp = e->curhp = 1'000'000'000;
    engine->runFrames(120);  // everyone on the move and in contact
  }
};

// Builds the saved-team JSON with 15 entries at positions 0 to 14 and types alternating, eight of
// type 0 and seven of type 1. The comma goes before each entry but the first, so none trails at
// the end.
std::string fullTeam() {
  std::string s = R"({"positions":[)";
  for (int i = 0; i < 15; ++i)
    s += std::string(i ? "," : "") + R"({"type":)" + std::to_string(i % 2) + R"(,"evolution":6,"index_pos":)" + std::to_string(i) + "}";
  return s + "]}";
}

}  // namespace

static void BM_LargestContentBattleFrame(benchmark::State& state) {
  Battle b;
  std::string error;
  b.start(fullTeam(), static_cast<int>(b.content->levels.biggestLevel()));
  b.fight();
  for (auto _ : state) b.engine->step(1.0 / 60);
  state.counters["units"] = static_cast<double>(LevelControl::instance->allies.size() + LevelControl::instance->enemies.size());
}
BENCHMARK(BM_LargestContentBattleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_SyntheticBattleFrame(benchmark::State& state) {
  Battle b;
  b.start(R"({"positions":[]})", 0);
  for (Enemy* e : std::vector<Enemy*>(LevelControl::instance->enemies)) e->gameObject()->setActive(false);
  LevelControl::instance->enemies.clear();
  b.addSynthetic(static_cast<int>(state.range(0)));
  b.fight();
  for (auto _ : state) b.engine->step(1.0 / 60);
  state.counters["units"] = static_cast<double>(LevelControl::instance->allies.size() + LevelControl::instance->enemies.size());
  state.counters["contacts"] = static_cast<double>(b.engine->physics().contactCount());
  state.counters["tweens"] = static_cast<double>(b.engine->tweens().count());
}
// A fixed number of frames: the battle changes as it goes on (the armies close up, contacts grow),
// so every repetition and every build measures the same frames 121 to 720 of the same fight.
BENCHMARK(BM_SyntheticBattleFrame)->Arg(50)->Arg(200)->Iterations(600)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
