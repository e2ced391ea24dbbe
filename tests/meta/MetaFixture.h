#pragma once
// The game scene of GameTest with a controllable rewarded-video outcome and short ways to the
// home screen's popups.
#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/ui/Graphic.h"
#include "game/GameFixture.h"
#include "game/PrefData.h"
#include "meta/NotiPopup.h"
#include "meta/UIController.h"
#include "platform/Services.h"

class MetaTest : public GameTest {
 protected:
  MetaTest() {
    network_ = std::make_shared<platform::LocalAdNetwork>(platform::AdPolicy::complete);
    platform::AdNetwork::install(network_);
  }
  ~MetaTest() override { platform::AdNetwork::install(std::make_shared<platform::LocalAdNetwork>()); }

  UIController& ui() { return *UIController::instace; }
  void ads(platform::AdPolicy p) { network_->setPolicy(p); }
  // The toast's text while it shows, else "".
  std::string toast() {
    NotiPopup* n = ui().NotiPopup;
    return n && n->visible() && n->txtNoti ? n->txtNoti->text : "";
  }
  // The LogResource calls with this item, as "currency:amount:flow" strings.
  std::vector<std::string> resources(const std::string& item) {
    std::vector<std::string> out;
    for (const auto& c : orvex::OrvexXJox::Instance().resourceCalls())
      if (c.itemType == item && c.itemId == item)
        out.push_back(c.currency + ":" + std::to_string(c.amount) + ":" + (c.flowType == orvex::FlowType::Source ? "in" : "out") +
                      "@" + std::to_string(c.maxPassedLevel));
    return out;
  }

  std::shared_ptr<platform::LocalAdNetwork> network_;
};
