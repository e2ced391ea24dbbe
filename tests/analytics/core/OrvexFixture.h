#pragma once
// A fresh engine, settings store and SDK host per test. The test body is the main thread: it drives
// the real frame loop (1/60 s frames) while the SDK's worker threads are real threads. The SDK runs
// on a fake clock: time passes only while the test runs frames (runUntil, passTime), one frame's
// worth per frame, and before each frame the SDK threads have settled (OrvexFakeClock). A test
// that needs the wall clock (a hanging answer of the real service) calls useRealTime() first.
// Teardown quits the SDK and joins its threads.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "analytics/core/OrvexClock.h"
#include "analytics/core/OrvexFakeClock.h"
#include "analytics/core/OrvexHostObjectUtils.h"
#include "analytics/core/OrvexThreadUtils.h"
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
    orvex::SetClock(&clock_);
    engine::Log::setConsole(false);
    store_ = engine::SettingsStore::inMemory();
    engine::PlayerPrefs::bind(store_.get());
    makeEngine();
    host_ = std::make_unique<orvex_host::EngineOrvexHost>(TestAppInfo());
    orvex::SetHost(host_.get());
  }
  ~OrvexTest() override {
    orvex::testing::ResetForTests();
    orvex::SetClock(nullptr);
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

  // Before anything of the SDK runs: the SDK uses the real clock and frames are paced to it.
  void useRealTime() {
    realTime_ = true;
    orvex::SetClock(nullptr);
  }
  bool virtualTime() const { return !realTime_; }

  // Frames as fast as the CPU allows; no SDK time passes.
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->step(kFrame);
  }
  // Frames, each a frame's time of the SDK's clock, until pred holds or timeoutSeconds of it have
  // passed; returns pred(). In virtual time pred is tested once the SDK threads have settled.
  bool runUntil(const std::function<bool()>& pred, double timeoutSeconds) {
    if (virtualTime()) {
      clock_.Settle();
      const auto deadline = clock_.Elapsed() + Seconds(timeoutSeconds);
      while (!pred()) {
        if (clock_.Elapsed() >= deadline) return pred();
        engine_->step(kFrame);
        clock_.Advance(Seconds(kFrame));
      }
      return true;
    }
    const auto start = Clock::now();
    const auto deadline = start + std::chrono::duration<double>(timeoutSeconds);
    for (int i = 1; !pred(); ++i) {
      if (Clock::now() >= deadline) return pred();
      engine_->step(kFrame);
      std::this_thread::sleep_until(start + std::chrono::duration<double>(i * kFrame));
    }
    return true;
  }
  // Frames for `seconds` of the SDK's clock.
  void passTime(double seconds) {
    runUntil([] { return false; }, seconds);
  }
  // Lets the SDK's clock run `seconds` without frames (the main thread is busy or frozen).
  void frozenFor(double seconds) {
    if (virtualTime()) {
      clock_.Advance(Seconds(seconds));
    } else {
      std::this_thread::sleep_for(Seconds(seconds));
    }
  }
  // A thread of the test that calls into the SDK. In virtual time the clock waits for it as for
  // an SDK thread, so time moves on only once it has reached a wait of the SDK.
  struct TestThread {
    std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread;
    bool finished() const { return done->load(); }
  };
  TestThread testThread(std::function<void()> body) {
    TestThread t;
    auto ticket = std::make_shared<orvex::OrvexFakeClock::Participant>(clock_);
    t.thread = std::thread([ticket, done = t.done, body = std::move(body)]() mutable {
      ticket->Enter();
      body();
      done->store(true);
      ticket.reset();
    });
    return t;
  }
  // Joins the thread while the main thread runs no frame: in virtual time the clock moves on as
  // the SDK's waits need it to.
  void joinFrozen(TestThread& t) {
    if (virtualTime()) {
      EXPECT_TRUE(clock_.AdvanceUntil([&] { return t.finished(); }, Seconds(60)));
    }
    t.thread.join();
  }

  // Seconds of the SDK's clock, for measuring how long the SDK took.
  double sdkSeconds() const { return static_cast<double>(orvex::Clock().NanoTime()) / 1e9; }
  double sdkSecondsSince(double start) const { return sdkSeconds() - start; }

  static std::chrono::nanoseconds Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(s));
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

  orvex::OrvexFakeClock clock_;
  bool realTime_ = false;
  engine::LogCapture log_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<orvex_host::EngineOrvexHost> host_;
};
