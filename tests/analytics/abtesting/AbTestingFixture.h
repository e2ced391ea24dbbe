#pragma once
// The real SDK start-up against the real development service on a run-time loopback port, with a
// settings store that outlives SDK runs, so a test can start the SDK, end the run and start a new
// one on the same device. The wall clock is set to a fixed day for each test.
#include <string>

#include "analytics/core/OrvexFixture.h"
#include "analytics/abtesting/AbTestingState.h"
#include "analytics/abtesting/OrvexConfig.h"
#include "analytics/abtesting/RealConfig.h"
#include "analytics/abtesting/SendConfig.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/OrvexNetUtils.h"
#include "devserver/DevServer.h"
#include "devserver/WarehousePaths.h"
#include "engine/core/WallClock.h"

class AbTestingTest : public OrvexTest {
 protected:
  AbTestingTest() {
    orvex::OrvexNetUtils::Reset();
    orvex::OrvexEndpoints::Reset();
    server.start();
    orvex::OrvexEndpoints::SetAbUrl(server.baseUrl());
    engine::WallClock::setLocalNow("2026-03-01T10:00:00");
  }
  ~AbTestingTest() override {
    server.stop();  // first, so that a request still in flight ends at once
    orvex::OrvexEndpoints::Reset();
    engine::WallClock::reset();
  }

  // Starts the SDK with the program's real initialisers and waits for the start-up to finish.
  bool startSdk(double timeoutSeconds = 5.0) {
    orvex::OrvexMain::Init();
    return runUntil([] { return orvex::OrvexMain::InitComplete(); }, timeoutSeconds);
  }
  // Ends this run (the SDK quits and forgets its state, the scene goes); the settings store stays.
  void newRun() {
    orvex::testing::ResetForTests();
    engine_.reset();
    makeEngine();
    orvex::OrvexNetUtils::Reset();
  }

  static std::string Stored(const std::string& key) { return engine::PlayerPrefs::GetString("Orvex_SDK_" + key); }
  static void Store(const std::string& key, const std::string& text) {
    engine::PlayerPrefs::SetString("Orvex_SDK_" + key, text);
  }
  std::vector<devserver::RecordedRequest> abRequests() const { return server.records(std::string(devserver::kAbPath)); }

  static orvex::RealConfig& Real() {
    orvex::RealConfig* config = orvex::OrvexConfig::Instance<orvex::RealConfig>();
    if (!config) throw std::runtime_error("RealConfig was not discovered");
    return *config;
  }

  devserver::DevServer server;
};
