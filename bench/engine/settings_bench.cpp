// Cost of the settings store's end-of-frame commit on a real file: a frame that changed ten keys,
// and the common frame that changed nothing.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/settings/SettingsStore.h"

namespace {

namespace fs = std::filesystem;

struct BenchFolder {
  BenchFolder() {
    // mkdtemp overwrites the six X characters in place, so tmpl holds the real folder name only
    // after the call succeeds.
    std::string tmpl = (fs::temp_directory_path() / "pg-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data()) != nullptr) path = tmpl;
  }
  ~BenchFolder() {
    // The error_code overload reports a failed removal through ec instead of throwing, which
    // matters inside a destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

void BM_CommitFrameTenChangedKeys(benchmark::State& state) {
  engine::Log::setConsole(false);
  // Declared before the store, so it is destroyed after it: the database is closed before its
  // folder is removed.
  BenchFolder dir;
  auto store = engine::SettingsStore::open(dir.path / "settings.sqlite3");
  std::string keys[10];
  for (int i = 0; i < 10; ++i) keys[i] = "bench_key_" + std::to_string(i);
  int32_t frame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++frame;
    // Each value grows by one per frame (key 0 holds 1, then 2), so no key repeats its last value.
    for (int i = 0; i < 8; ++i) store->setInt(keys[i], frame + i);
    // The product is taken in 64 bits because it passes the 32-bit range at frame 2148.
    store->setString(keys[8], std::to_string(int64_t{frame} * 1'000'003));  // like the coin wallet
    store->setString(keys[9], R"({"positions":[{"type":0,"evolution":0,"index_pos":2}]})" + std::to_string(frame));
    state.ResumeTiming();
    store->commitFrame();
  }
  engine::Log::setConsole(true);
}
BENCHMARK(BM_CommitFrameTenChangedKeys);

void BM_CommitFrameNothingChanged(benchmark::State& state) {
  engine::Log::setConsole(false);
  BenchFolder dir;
  auto store = engine::SettingsStore::open(dir.path / "settings.sqlite3");
  store->setInt("level_unlock", 3);
  // Commits the one pending change before timing, so the loop finds nothing to write.
  store->commitFrame();
  for (auto _ : state) store->commitFrame();
  engine::Log::setConsole(true);
}
BENCHMARK(BM_CommitFrameNothingChanged);

}  // namespace
