// Main-thread costs of the analytics bridge and log facade after start-up, on the real engine and
// SDK (no warehouse address, so nothing is posted while measuring).
//
//   BM_LogResource  OrvexXJox::LogResource for a key that is already summed: a counter update.
//   BM_LogLevel     OrvexXJox::LogLevel: builds, checks, numbers, serialises and queues a message.
//   BM_Wrap         DwhMessage::Wrap of a built level message (numbering and serialising).
//   BM_WrapperJson  DataWrapper::ToJsonText, the posted and stored body.
//
// Time per iteration is the mean. Each bridge benchmark then times calls one by one (steady clock)
// and reports median_ns and p99_ns with the clock's own median cost (clock_ns) taken off, and
// allocs_per_call counted by a replaced operator new on this thread.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "BenchWorld.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/host/EngineOrvexHost.h"
#include "analytics/messages/DWHLog.h"
#include "analytics/messages/DataWrapper.h"
#include "analytics/messages/DwhLevelLog.h"
#include "analytics/messages/MessageJournal.h"
#include "analytics/messages/OrvexXJox.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"

namespace {
thread_local bool countAllocations = false;
std::atomic<long long> allocations{0};
}  // namespace

// The replaced pair below is malloc/free by design; the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (countAllocations) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using Clock = std::chrono::steady_clock;

// A started SDK for one benchmark.
// The message journal is on, as in the game, in a folder of its own.
struct StartedSdk : BenchWorld {
  StartedSdk() {
    char folder[] = "/tmp/bench-orvex-journal-XXXXXX";
    if (::mkdtemp(folder)) {
      journalFolder = folder;
      orvex::MessageJournal::SetFolder(journalFolder);
    }
    orvex::OrvexXJox::Instance().Init();
    run(5.0, [] { return orvex::OrvexMain::InitComplete(); });
    orvex::DWHLog::Log();  // the facade's first use
  }
  ~StartedSdk() {
    orvex::testing::ResetForTests();  // the journal's thread and file go before the folder
    std::error_code ec;
    if (!journalFolder.empty()) std::filesystem::remove_all(journalFolder, ec);
  }
  std::string journalFolder;
};

double Percentile(std::vector<double>& v, double q) {
  const auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// Times `calls` calls one by one; sets median_ns, p99_ns (less the clock's own cost), clock_ns and
// allocs_per_call.
void PerCallCounters(benchmark::State& state, const std::function<void()>& call, int calls) {
  std::vector<double> clock(calls), t(calls);
  for (int i = 0; i < calls; ++i) {
    const auto a = Clock::now();
    const auto b = Clock::now();
    clock[i] = std::chrono::duration<double, std::nano>(b - a).count();
  }
  const double clockNs = Percentile(clock, 0.5);
  allocations.store(0);
  countAllocations = true;
  for (int i = 0; i < calls; ++i) {
    const auto a = Clock::now();
    call();
    const auto b = Clock::now();
    t[i] = std::chrono::duration<double, std::nano>(b - a).count();
  }
  countAllocations = false;
  state.counters["allocs_per_call"] = static_cast<double>(allocations.load()) / calls;
  state.counters["clock_ns"] = clockNs;
  state.counters["median_ns"] = std::max(0.0, Percentile(t, 0.5) - clockNs);
  state.counters["p99_ns"] = std::max(0.0, Percentile(t, 0.99) - clockNs);
}

void BM_LogResource(benchmark::State& state) {
  StartedSdk sdk;
  orvex::OrvexXJox& bridge = orvex::OrvexXJox::Instance();
  const std::string itemType = "enemy_die", itemId = "enemy_die", currency = "coin";
  auto call = [&] { bridge.LogResource(12, orvex::FlowType::Source, itemType, itemId, currency, 35); };
  call();  // the key exists from here on
  for (auto _ : state) call();
  PerCallCounters(state, call, 200000);
}
BENCHMARK(BM_LogResource);

void BM_LogLevel(benchmark::State& state) {
  StartedSdk sdk;
  orvex::OrvexXJox& bridge = orvex::OrvexXJox::Instance();
  auto call = [&] { bridge.LogLevel(7, 42, orvex::LevelStatus::Fail); };
  call();
  for (auto _ : state) call();
  PerCallCounters(state, call, 20000);
}
BENCHMARK(BM_LogLevel)->Unit(benchmark::kMicrosecond);

void BM_Wrap(benchmark::State& state) {
  StartedSdk sdk;
  orvex::DwhLevelLog message(7, 42, 0, "normal", orvex::LevelStatus::Fail);
  for (auto _ : state) benchmark::DoNotOptimize(message.Wrap());
}
BENCHMARK(BM_Wrap)->Unit(benchmark::kMicrosecond);

void BM_WrapperJson(benchmark::State& state) {
  StartedSdk sdk;
  const orvex::DataWrapper wrapper = orvex::DwhLevelLog(7, 42, 0, "normal", orvex::LevelStatus::Fail).Wrap();
  for (auto _ : state) benchmark::DoNotOptimize(wrapper.ToJsonText());
}
BENCHMARK(BM_WrapperJson)->Unit(benchmark::kMicrosecond);

}  // namespace
