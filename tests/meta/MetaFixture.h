#pragma once
// The game scene of GameTest with the rewarded-ad and attribution stand-ins the HUD talks to, and
// short ways to the toast, the resource logs and the video outcome.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "game/GameFixture.h"
#include "game/PrefData.h"
#include "engine/ui/Graphic.h"
#include "meta/NotiPopup.h"
#include "meta/PanelGem.h"
#include "meta/PanelMoney.h"
#include "meta/UIController.h"
#include "platform/Services.h"

class MetaTest : public GameTest {
 protected:
  MetaTest() {
    ads_ = std::make_shared<platform::LocalAdNetwork>(platform::AdPolicy::complete);
    platform::AdNetwork::install(ads_);
    attribution_ = std::make_shared<platform::LocalAttribution>();
    platform::Attribution::install(attribution_);
  }
  ~MetaTest() override {
    platform::AdNetwork::install(std::make_shared<platform::LocalAdNetwork>());
    platform::Attribution::install(std::make_shared<platform::LocalAttribution>());
  }
  UIController& ui() { return *UIController::instace; }
  // The outcome of the following rewarded requests.
  void ads(platform::AdPolicy p) { ads_->setPolicy(p); }
  // The toast's text while it shows, else empty.
  std::string toast() { return ui().NotiPopup->visible() ? ui().NotiPopup->txtNoti->text : std::string(); }
  // The attribution events since the test began, as {"event": name, "params": {...}}.
  std::vector<nlohmann::json> events(const std::string& prefix = "") {
    std::vector<nlohmann::json> out;
    for (const std::string& line : attribution_->recorder().recent()) {
      auto j = nlohmann::json::parse(line);
      if (!j.contains("event")) continue;  // ad-revenue entries
      if (j["event"].get<std::string>().rfind(prefix, 0) == 0) out.push_back(j);
    }
    return out;
  }
  // The LogResource calls with this item, as "currency:amount:in|out@level" strings.
  std::vector<std::string> resources(const std::string& item) {
    std::vector<std::string> out;
    for (const auto& c : orvex::OrvexXJox::Instance().resourceCalls())
      if (c.itemType == item && c.itemId == item)
        out.push_back(c.currency + ":" + std::to_string(c.amount) + ":" + (c.flowType == orvex::FlowType::Source ? "in" : "out") +
                      "@" + std::to_string(c.maxPassedLevel));
    return out;
  }
  // A login stamp `minutes` ago.
  static void awayFor(int64_t minutes) {
    engine::PlayerPrefs::SetString("login_time", std::to_string(engine::WallClock::localMinutesSinceYearOne() - minutes));
  }

  std::shared_ptr<platform::LocalAdNetwork> ads_;
  std::shared_ptr<platform::LocalAttribution> attribution_;
};
