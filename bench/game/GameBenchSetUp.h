#pragma once
// What every benchmark of the whole game scene starts from: console off, a fresh in-memory store
// bound, the random source seeded and the content read. Null (and the benchmark skipped) when the
// content cannot be read; the caller unbinds the store at its end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "scenes/GameContent.h"

inline std::shared_ptr<const GameContent> gameBenchSetUp(benchmark::State& state,
                                                         std::unique_ptr<engine::SettingsStore>& store,
                                                         uint64_t seed) {
  engine::Log::setConsole(false);
  store = engine::SettingsStore::inMemory();
  engine::PlayerPrefs::bind(store.get());
  engine::Random::seed(seed);
  std::string error;
  auto content = GameContent::load(GameContent::defaultDir(), error);
  if (!content) {
    state.SkipWithError(("content: " + error).c_str());
    return nullptr;
  }
  return std::make_shared<const GameContent>(std::move(*content));
}
