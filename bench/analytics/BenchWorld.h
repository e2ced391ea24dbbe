/*
 * Gives a benchmark a running engine, settings store and SDK host, and drives them in real time.
 * The constructor hands raw store and host pointers to static slots, so the destructor clears both
 * slots before the owning members are destroyed.
 */
#pragma once
// One engine, in-memory settings store and SDK host for a benchmark run of the analytics SDK.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "analytics/core/OrvexHost.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/host/EngineOrvexHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"

struct BenchWorld {
  BenchWorld() {
    engine::Log::setConsole(false);
    store = engine::SettingsStore::inMemory();
    engine::PlayerPrefs::bind(store.get());
    eng = std::make_unique<engine::Engine>();
    host = std::make_unique<orvex_host::EngineOrvexHost>(
        orvex::AppInfo{"com.plonko.gurbit", "Plonko Gurbit", "1.0.0", "Linux", "bench-device", "PC", "en-US"});
    orvex::SetHost(host.get());
  }
  ~BenchWorld() {
    // The SDK is reset while engine and host still exist; the engine then goes while the host is
    // set and the store bound.
    orvex::testing::ResetForTests();
    eng.reset();
    orvex::SetHost(nullptr);
    engine::PlayerPrefs::bind(nullptr);
  }
  BenchWorld(const BenchWorld&) = delete;
  BenchWorld& operator=(const BenchWorld&) = delete;

  // Frames paced to the wall clock, for `seconds` or until `until` holds.
  void run(double seconds, const std::function<bool()>& until = {}) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (int i = 1; std::chrono::duration<double>(Clock::now() - start).count() < seconds; ++i) {
      if (until && until()) return;
      eng->step(1.0 / 60.0);
      // Deadlines count from start, so one late frame does not shift the rest: frame 90 is due at
      // 1.5 s.
      std::this_thread::sleep_until(start + std::chrono::duration<double>(i / 60.0));
    }
  }

  std::unique_ptr<engine::SettingsStore> store;
  std::unique_ptr<engine::Engine> eng;
  std::unique_ptr<orvex_host::EngineOrvexHost> host;
};
