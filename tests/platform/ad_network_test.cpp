// The ad-network stand-in as a player in the window meets it: a visible video with a countdown and
// a close button, availability that follows the policy.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "platform/AdVideoOverlay.h"
#include "platform/LocalAdNetwork.h"

using namespace platform;

namespace {

// Members are destroyed in reverse order, so the test lets go of net_ before engine_ is torn down.
class AdNetworkTest : public ::testing::Test {
 protected:
  // The console switch is global, so the constructor silences it and the destructor turns it back
  // on for the tests that follow.
  AdNetworkTest() { engine::Log::setConsole(false); }
  ~AdNetworkTest() override { engine::Log::setConsole(true); }
  // Looks the button up by name at each call, because it appears only after the countdown; null
  // means the video cannot be closed yet.
  engine::GameObject* closeButton() { return engine::GameObject::find("btn_close_ad"); }
  // A missing label gives "(none)", so the comparison fails with readable text instead of
  // dereferencing null.
  std::string countdown() {
    engine::GameObject* o = engine::GameObject::find("countdown");
    return o ? o->getComponent<engine::Text>()->text : "(none)";
  }

  engine::Engine engine_;
  std::shared_ptr<LocalAdNetwork> net_ = std::make_shared<LocalAdNetwork>(AdPolicy::complete, /*autoClose=*/false);
  std::vector<std::string> heard_;
};

TEST_F(AdNetworkTest, InTheWindowTheVideoWaitsForItsCloseButton) {
  AdNetworkEvents ev;
  ev.rewardedRewarded = [this](const AdPlacement&) { heard_.push_back("rewarded"); };
  ev.rewardedClosed = [this] { heard_.push_back("closed"); };
  ev.rewardedShowFailed = [this](const AdError&) { heard_.push_back("failed"); };
  // Missing data or a missing revenue is heard as "impression?", which makes the list comparisons
  // below fail.
  ev.impressionSucceeded = [this](const ImpressionData* d) { heard_.push_back(d && d->revenue ? "impression" : "impression?"); };
  net_->setEvents(ev);
  EXPECT_FALSE(net_->isRewardedVideoAvailable()) << "nothing before init";
  net_->init("abcdefghi");
  ASSERT_TRUE(net_->isRewardedVideoAvailable());

  net_->showRewardedVideo();
  EXPECT_FALSE(net_->isRewardedVideoAvailable()) << "one video at a time";
  engine_.runFrames(1);
  ASSERT_NE(engine::GameObject::find("AdVideo"), nullptr);
  EXPECT_EQ(countdown(), "奖励倒计时 5 秒");
  EXPECT_EQ(closeButton(), nullptr) << "no way out during the countdown";
  // Stops a tenth of a second short of the full length; the 0.2 seconds below then cross it, so
  // the two checks bracket the moment the button appears.
  engine_.advance(LocalAdNetwork::kVideoSeconds - 0.1);
  EXPECT_EQ(closeButton(), nullptr);
  EXPECT_EQ(heard_, std::vector<std::string>{"impression"});
  engine_.advance(0.2);
  ASSERT_NE(closeButton(), nullptr);
  closeButton()->getComponent<engine::Button>()->simulateTap();
  engine_.runFrames(1);
  // The order matters: the reward is announced before the close, and neither came before the tap.
  EXPECT_EQ(heard_, (std::vector<std::string>{"impression", "rewarded", "closed"}));
  EXPECT_EQ(engine::GameObject::find("AdVideo"), nullptr);
  EXPECT_TRUE(net_->isRewardedVideoAvailable());

  // A failing video ends by itself, without a close button.
  net_->setPolicy(AdPolicy::fail);
  net_->showRewardedVideo();
  engine_.advance(LocalAdNetwork::kFailSeconds + 0.1);
  // Looks only at the last event, which leaves open whether a failing video reports anything
  // earlier.
  EXPECT_EQ(heard_.back(), "failed");
  EXPECT_EQ(engine::GameObject::find("AdVideo"), nullptr);
}

TEST_F(AdNetworkTest, AvailabilityFollowsThePolicyAndIsAnnounced) {
  std::vector<bool> changes;
  AdNetworkEvents ev;
  ev.rewardedAvailabilityChanged = [&](bool on) { changes.push_back(on); };
  net_->setEvents(ev);
  net_->init("abcdefghi");
  engine_.runFrames(2);
  struct Case {
    AdPolicy policy;
    bool rewarded;
  };
  // Each policy flips the availability left by the one before, so each of the four steps must
  // announce a change.
  for (const Case& c : {Case{AdPolicy::backup, false}, Case{AdPolicy::fail, true}, Case{AdPolicy::unavailable, false},
                        Case{AdPolicy::complete, true}}) {
    net_->setPolicy(c.policy);
    EXPECT_EQ(net_->isRewardedVideoAvailable(), c.rewarded) << adPolicyName(c.policy);
  }
  // The first true comes from init and the other four from the loop, with no frame run in between.
  EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false, true}));
  // The load starts while ads are still offered; withdrawing them before the 1.5 seconds pass must
  // leave no interstitial ready.
  net_->loadInterstitial();
  net_->setPolicy(AdPolicy::unavailable);
  engine_.advance(1.5);
  EXPECT_FALSE(net_->isInterstitialReady()) << "nothing stands in when nothing is offered";
}

}  // namespace
