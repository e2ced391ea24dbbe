#pragma once
// The real SDK on the real frame loop (this test's thread is the main thread) with a development
// service on a loopback port as its warehouse. The wall clock is fixed at a known local time so
// that dates in messages are known; time still flows from there. The device has already run today
// (first and latest run at today's local midnight), so the retention counter sends no message of its
// own; once started, the SDK's messages carry retention day 0 and install day "2026-03-05".
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../core/OrvexFixture.h"
#include "analytics/core/DateTime.h"
#include "analytics/core/OrvexJson.h"
#include "analytics/core/OrvexMain.h"
#include "analytics/core/OrvexPlayerPrefUtils.h"
#include "analytics/messages/DWHLog.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/OrvexXJox.h"
#include "devserver/DevServer.h"
#include "engine/core/WallClock.h"
#include "engine/settings/PlayerPrefs.h"

class MessageTest : public OrvexTest {
 public:
  static constexpr const char* kNow = "2026-03-05T10:00:00";
  // The common fields as the test application gives them, after apiId.
  static std::string Common(int apiId, const std::string& abVariable = "", const std::string& abValue = "",
                            int retentionDay = 0, const std::string& installDay = "") {
    return R"("gameId":"com.plonko.gurbit","gameName":"plonko gurbit","platform":"linux","appVersion":"1.0.0",)"
           R"("deviceId":"device-1234","abTestingVariable":")" +
           abVariable + R"(","abTestingValue":")" + abValue +
           R"(","accountId":"device-1234","retentionDay":)" + std::to_string(retentionDay) +
           R"(,"sdkVersion":"2.0.4","installDay":")" + installDay + R"(","apiId":)" + std::to_string(apiId);
  }
  static devserver::Fault Failing(int status) {
    devserver::Fault f;
    f.status = status;
    return f;
  }
  static devserver::Fault Dropping() {
    devserver::Fault f;
    f.drop = true;
    return f;
  }
  static devserver::Fault Hanging() {
    devserver::Fault f;
    f.hang = true;
    return f;
  }
  static std::string Analytics(const std::string& text) {
    return orvex::OrvexLogUtils::Format(text, orvex::OrvexLogUtils::AnalyticsColor);
  }

 protected:
  MessageTest() {
    engine::WallClock::setLocalNow(kNow);
    seenOn(2026, 3, 5);
    orvex::OrvexEndpoints::Reset();
    server.start();
  }
  ~MessageTest() override {
    if (HasFailure() && std::getenv("PLONKO_TEST_LOG")) {
      for (const auto& line : log_.lines()) std::fprintf(stderr, "  log: %s\n", line.text.c_str());
    }
    server.stop();
    orvex::OrvexEndpoints::Reset();
    engine::WallClock::reset();
  }

  void useWarehouse() { orvex::OrvexEndpoints::SetWarehouseUrl(server.baseUrl()); }

  // Starts the SDK through the game's bridge and runs frames until start-up is complete.
  void startSdk(std::chrono::milliseconds flushDelay = std::chrono::milliseconds(300)) {
    orvex::DWHLog::SetScheduleDelayForTests(flushDelay);
    orvex::OrvexXJox::Instance().Init();
    ASSERT_TRUE(runUntil([] { return orvex::OrvexMain::InitComplete(); }, 5.0));
  }

  // Frames until the service has `count` requests (on `path` when given).
  bool awaitRecords(std::size_t count, double seconds, const std::string& path = {}) {
    return runUntil([&] { return recordsOn(path).size() >= count; }, seconds);
  }

  // The "data" member of each recorded body, parsed back into the message JSON text.
  std::vector<std::string> postedMessages(const std::string& path = {}) const {
    std::vector<std::string> out;
    for (const auto& r : recordsOn(path)) out.push_back(nlohmann::json::parse(r.body).at("data").get<std::string>());
    return out;
  }

  // Every record, or those of one path.
  std::vector<devserver::RecordedRequest> recordsOn(const std::string& path) const {
    return path.empty() ? server.records() : server.records(path);
  }

  // The device's first run was at local midnight of the given day, its latest run today.
  static void seenOn(int year, int month, int day) {
    using orvex::DateTime;
    const auto midnight = [](int y, int m, int d) {
      return orvex::OrvexJson::Encode(DateTime::FromCivil(y, m, d, 0, 0, 0, 0, DateTime::Kind::Local));
    };
    engine::PlayerPrefs::SetString("Orvex_SDK_FIRST_DATE", midnight(year, month, day));
    engine::PlayerPrefs::SetString("Orvex_SDK_LATEST_DATE", midnight(2026, 3, 5));
  }

  static std::string Stored(const std::string& key) { return engine::PlayerPrefs::GetString("Orvex_SDK_" + key); }

  // A new run on the same device: the SDK's threads and static state go, the settings store stays.
  void restartRun() {
    orvex::testing::ResetForTests();
    log_.clear();
    engine_.reset();
    makeEngine();
  }

  devserver::DevServer server;
};
