#pragma once
// The run's services on a bare engine at the fixed step: a fresh settings store, the local vendor
// stand-ins installed (recording into a temporary data folder), the analytics check answered.
// `consented` says whether the device has answered the consent question before (with consent).
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../engine/TempDir.h"
#include "ads/AdsAdapter.h"
#include "ads/AnalyticsRemote.h"
#include "ads/JoxMediation_IS_Adapter.h"
#include "ads/NotificationAndroid.h"
#include "ads/NotificationControllerAndroid.h"
#include "ads/PopupGDPR.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "platform/Services.h"
#include "scenes/ServicesScene.h"

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    engine::Log::setConsole(false);
    store_ = engine::SettingsStore::inMemory();
    engine::PlayerPrefs::bind(store_.get());
    platform::JsonLinesRecorder::setFolder(dir_.path());
    ads_ = std::make_shared<platform::LocalAdNetwork>();
    platform::AdNetwork::install(ads_);
    attribution_ = std::make_shared<platform::LocalAttribution>();
    platform::Attribution::install(attribution_);
    analytics_ = std::make_shared<platform::LocalAnalytics>();
    platform::Analytics::install(analytics_);
    notifications_ = std::make_shared<platform::LocalNotifications>();
    platform::Notifications::install(notifications_);
    appOpen_ = std::make_shared<platform::LocalAppOpenAds>();
    platform::AppOpenAds::install(appOpen_);
    AnalyticsRemote::initialized = false;
    NotificationAndroid::registered = false;
    NotificationControllerAndroid::registered = false;
    engine::Engine::Config c;
    c.rethrowErrors = true;
    engine_ = std::make_unique<engine::Engine>(c);
  }
  ~AdsTest() override {
    engine_.reset();
    for (auto reset : {+[] { platform::AdNetwork::install(nullptr); }, +[] { platform::Attribution::install(nullptr); },
                       +[] { platform::Analytics::install(nullptr); }, +[] { platform::Notifications::install(nullptr); },
                       +[] { platform::AppOpenAds::install(nullptr); }})
      reset();
    AnalyticsRemote::initialized = false;
    platform::JsonLinesRecorder::setFolder({});
    engine::PlayerPrefs::bind(nullptr);
    engine::WallClock::reset();
    engine::Log::setConsole(true);
  }

  // Builds the services; with `consented` the device answered "yes" on an earlier start.
  void start(bool consented = true) {
    if (consented) {
      PopupGDPR::set_rate_gdpr(true);
      PopupGDPR::set_rate_gdpr_value(true);
    }
    scenes::buildServices();
    engine_->runFrames(2);  // the analytics check answers, the SDK reports its start
  }
  AdsAdapter& ads() { return *AdsAdapter::instance; }
  JoxMediation_IS_Adapter& adapter() { return *static_cast<JoxMediation_IS_Adapter*>(ads().adapter); }
  void advance(double s) { engine_->advance(s); }

  std::vector<std::string> lines(const std::string& file) const {
    std::vector<std::string> out;
    std::ifstream in(dir_ / file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The recorded objects of a file that have `key` (e.g. "event", "revenue", "op").
  std::vector<nlohmann::json> records(const std::string& file, const std::string& key) const {
    std::vector<nlohmann::json> out;
    for (const std::string& l : lines(file)) {
      auto j = nlohmann::json::parse(l);
      if (j.contains(key)) out.push_back(j);
    }
    return out;
  }
  std::vector<std::string> events(const std::string& file) const {
    std::vector<std::string> out;
    for (const auto& j : records(file, "event")) out.push_back(j["event"]);
    return out;
  }
  // The "op" of each ads.jsonl line that shows or closes an ad, with its outcome: "show_rewarded:complete".
  std::vector<std::string> shows() const {
    std::vector<std::string> out;
    for (const auto& j : records("ads.jsonl", "op")) {
      std::string op = j["op"];
      if (op.rfind("show_", 0) == 0 || op.rfind("close_", 0) == 0) out.push_back(op + ":" + j.value("outcome", ""));
    }
    return out;
  }

  testing_support::TempDir dir_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::shared_ptr<platform::LocalAdNetwork> ads_;
  std::shared_ptr<platform::LocalAttribution> attribution_;
  std::shared_ptr<platform::LocalAnalytics> analytics_;
  std::shared_ptr<platform::LocalNotifications> notifications_;
  std::shared_ptr<platform::LocalAppOpenAds> appOpen_;
  std::unique_ptr<engine::Engine> engine_;
};
