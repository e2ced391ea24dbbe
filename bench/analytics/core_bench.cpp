// Costs of the analytics SDK core on the real engine frame loop and real worker threads.
//
//   BM_ExecuteToRun  latency from OrvexThreadUtils::Execute to the job starting on an idle pool.
//   BM_IdleSdk       an initialised SDK with two 1-second scheduled jobs (the shape of the log
//                    facade's two flush schedules) left alone for 30 s of wall time, the frame loop
//                    paced at 60 frames per second: process CPU, the SDK threads' CPU and their
//                    voluntary context switches (wake-ups). PLONKO_BENCH_IDLE_SECONDS shortens it.
//   BM_IdleEngine    the same frame loop without the SDK: the baseline that BM_IdleSdk's process
//                    figure is compared with (the SDK's share is the difference).
//   BM_Frame/sdk:0|1 one engine frame without and with an idle SDK (its two components, the
//                    scheduler routine ticking once per 60 frames, the two schedules): the SDK's
//                    main-thread cost per frame, precise where the 30 s figures are noisy.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "BenchWorld.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/host/EngineOrvexHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

using World = BenchWorld;

void BM_ExecuteToRun(benchmark::State& state) {
  World world;
  auto* object = engine::GameObject::create("Orvex");
  orvex_host::EngineOrvexHost::AddBehaviourTo(object, std::make_unique<orvex::OrvexHostObjectUtils>());
  for (int i = 0; i < orvex::OrvexThreadUtils::MaxPoolSize; ++i) orvex::OrvexThreadUtils::CreateNewThread();
  world.run(2.0, [] { return orvex::OrvexThreadUtils::IdleWorkers() == orvex::OrvexThreadUtils::MaxPoolSize; });

  std::atomic<int64_t> startedAt{0};
  for (auto _ : state) {
    startedAt.store(0);
    const auto t0 = Clock::now();
    orvex::OrvexThreadUtils::Execute([&] { startedAt.store(Clock::now().time_since_epoch().count()); });
    while (startedAt.load() == 0) {
    }
    const auto t1 = Clock::time_point(Clock::duration(startedAt.load()));
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    // Let the worker go back to its wait, so every iteration measures an idle pool.
    while (orvex::OrvexThreadUtils::IdleWorkers() < orvex::OrvexThreadUtils::MaxPoolSize) std::this_thread::yield();
  }
}
BENCHMARK(BM_ExecuteToRun)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Per-thread figures from /proc/self/task/<tid>/{comm,status,stat}.
struct TaskSample {
  std::string name;
  long long voluntarySwitches = 0;
  double cpuSeconds = 0;
};

std::map<std::string, TaskSample> SampleTasks() {
  std::map<std::string, TaskSample> out;
  const long ticks = sysconf(_SC_CLK_TCK);
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    TaskSample s;
    std::ifstream(entry.path() / "comm") >> s.name;
    std::ifstream status(entry.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) s.voluntarySwitches = std::atoll(line.c_str() + 24);
    std::ifstream statFile(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
      if (i == 14) utime = std::atoll(field.c_str());
      if (i == 15) {
        stime = std::atoll(field.c_str());
        break;
      }
    }
    s.cpuSeconds = static_cast<double>(utime + stime) / static_cast<double>(ticks);
    out[entry.path().filename().string()] = s;
  }
  return out;
}

double ProcessCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The CPU time of whichever worker runs a probe job, read on that worker (nanosecond clock, unlike
// /proc's 10 ms ticks), with its thread id; waits for the job on the paced frame loop.
std::pair<long, double> ProbeWorker(World& world) {
  std::atomic<bool> done{false};
  long tid = 0;
  double cpu = 0;
  orvex::OrvexThreadUtils::Execute([&] {
    tid = static_cast<long>(gettid());
    cpu = ThreadCpuSeconds();
    done = true;
  });
  world.run(3.0, [&] { return done.load(); });
  return {tid, cpu};
}

void BM_IdleSdk(benchmark::State& state) {
  const char* env = std::getenv("PLONKO_BENCH_IDLE_SECONDS");
  const double seconds = env ? std::atof(env) : 30.0;
  for (auto _ : state) {
    World world;
    orvex::OrvexMain::Init();
    world.run(5.0, [] { return orvex::OrvexMain::InitComplete(); });
    orvex::OrvexThreadUtils::Schedule({nullptr, "flushA"}, [] {}, std::chrono::seconds(1));
    orvex::OrvexThreadUtils::Schedule({nullptr, "flushB"}, [] {}, std::chrono::seconds(1));
    world.run(1.5);  // settle

    const auto probeBefore = ProbeWorker(world);
    const auto before = SampleTasks();
    const double processBefore = ProcessCpuSeconds();
    const double mainBefore = ThreadCpuSeconds();
    const auto wallStart = Clock::now();
    world.run(seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double mainCpu = ThreadCpuSeconds() - mainBefore;
    const double processCpu = ProcessCpuSeconds() - processBefore;
    const auto after = SampleTasks();
    const auto probeAfter = ProbeWorker(world);
    if (probeAfter.first == probeBefore.first)  // the same worker ran both probes
      state.counters["worker_cpu_pct_core"] = 100.0 * (probeAfter.second - probeBefore.second) / wall;

    long long wakeups = 0;
    double sdkCpu = 0;
    int sdkThreads = 0;
    for (const auto& [tid, s] : after) {
      if (s.name.rfind("orvex-", 0) != 0) continue;
      ++sdkThreads;
      auto it = before.find(tid);
      wakeups += s.voluntarySwitches - (it != before.end() ? it->second.voluntarySwitches : 0);
      sdkCpu += s.cpuSeconds - (it != before.end() ? it->second.cpuSeconds : 0);
    }
    state.SetIterationTime(wall);
    state.counters["sdk_threads"] = sdkThreads;
    state.counters["sdk_wakeups_per_s"] = static_cast<double>(wakeups) / wall;
    state.counters["sdk_threads_cpu_pct_core"] = 100.0 * sdkCpu / wall;
    state.counters["main_thread_cpu_pct_core"] = 100.0 * mainCpu / wall;
    state.counters["process_cpu_pct_core"] = 100.0 * processCpu / wall;
  }
}
BENCHMARK(BM_IdleSdk)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_IdleEngine(benchmark::State& state) {
  const char* env = std::getenv("PLONKO_BENCH_IDLE_SECONDS");
  const double seconds = env ? std::atof(env) : 30.0;
  for (auto _ : state) {
    World world;
    world.run(1.5);
    const double processBefore = ProcessCpuSeconds();
    const auto wallStart = Clock::now();
    world.run(seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    state.SetIterationTime(wall);
    state.counters["process_cpu_pct_core"] = 100.0 * (ProcessCpuSeconds() - processBefore) / wall;
  }
}
BENCHMARK(BM_IdleEngine)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

void BM_Frame(benchmark::State& state) {
  World world;
  if (state.range(0)) {
    orvex::OrvexMain::Init();
    world.run(5.0, [] { return orvex::OrvexMain::InitComplete(); });
    orvex::OrvexThreadUtils::Schedule({nullptr, "flushA"}, [] {}, std::chrono::seconds(1));
    orvex::OrvexThreadUtils::Schedule({nullptr, "flushB"}, [] {}, std::chrono::seconds(1));
  }
  for (auto _ : state) world.eng->step(1.0 / 60.0);
}
BENCHMARK(BM_Frame)->ArgName("sdk")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
