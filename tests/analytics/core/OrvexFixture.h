#pragma once
// A fresh engine, settings store and SDK host per test. The test body is the main thread: it drives
// the real frame loop (1/60 s frames, paced to the wall clock where SDK threads must make progress),
// while the SDK's worker threads are real threads. Teardown quits the SDK and joins its threads.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexLogUtils.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/host/EngineOrvexHost.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"

class OrvexTest : public ::testing::Test {
 public:
  static constexpr double kFrame = 1.0 / 60.0;
  using Clock = std::chrono::steady_clock;

 protected:

  OrvexTest() {
    engine::Log::setConsole(false);
    store_ = engine::SettingsStore::inMemory();
    engine::PlayerPrefs::bind(store_.get());
    makeEngine();
    host_ = std::make_unique<orvex_host::EngineOrvexHost>(TestAppInfo());
    orvex::SetHost(host_.get());
  }
  ~OrvexTest() override {
    orvex::testing::ResetForTests();
    engine_.reset();
    orvex::SetHost(nullptr);
    engine::PlayerPrefs::bind(nullptr);
    engine::Log::setConsole(true);
  }

  static orvex::AppInfo TestAppInfo() {
    return {"com.plonko.gurbit", "Plonko Gurbit", "1.0.0", "Linux", "device-1234", "PC", "en-US"};
  }

  void makeEngine() {
    engine::Engine::Config c;
    c.rethrowErrors = true;
    engine_ = std::make_unique<engine::Engine>(c);
  }
  engine::Engine& eng() { return *engine_; }

  // Frames as fast as the CPU allows.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(kFrame);
  }
  // Frames paced to the wall clock until pred holds or timeoutSeconds have passed; returns pred().
  bool runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration<double>(timeoutSeconds);
    for (int i = 1; !pred(); ++i) {
      if (Clock::now() >= deadline) return pred();
      engine_->step(kFrame);
      std::this_thread::sleep_until(start + std::chrono::duration<double>(i * kFrame));
    }
    return true;
  }
  void realTime(double seconds) {
    runUntil([] { return false; }, seconds);
  }

  // The SDK's host object and component, as start-up creates them (without running start-up).
  void startHost() {
    auto* object = engine::GameObject::create(orvex::OrvexHostObjectUtils::HostObjectName);
    orvex_host::EngineOrvexHost::AddBehaviourTo(object, std::make_unique<orvex::OrvexHostObjectUtils>());
    ASSERT_NE(orvex::OrvexHostObjectUtils::HostObject(), 0u);
  }

  // Quits the SDK and joins its threads: call before a test's locals that jobs use go out of scope.
  void joinSdk() { EXPECT_TRUE(orvex::Shutdown(std::chrono::milliseconds(3000))); }

  static double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

  // The log line the SDK writes for text in the core colour.
  static std::string Core(const std::string& text) { return orvex::OrvexLogUtils::Format(text, orvex::OrvexLogUtils::CoreColor); }

  bool logged(engine::LogLevel level, const std::string& text) const { return log_.contains(level, text); }

  engine::LogCapture log_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<orvex_host::EngineOrvexHost> host_;
};
