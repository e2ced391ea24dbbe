// The consent question of the first start and the stored answer of later starts.
#include "AdsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using namespace platform;

namespace {

class ConsentTest : public AdsTest {
 protected:
  PopupGDPR* popup() { return engine::GameObject::findObjectOfType<PopupGDPR>(true); }
  engine::GameObject* canvas() { return engine::GameObject::find("GDPRCanvas(Clone)"); }
  // The ASSERT checks leave only this helper, so a test continues after a failed press. Requiring
  // the button to be active keeps a test from tapping something the player could not see.
  void press(const char* name) {
    engine::GameObject* b = engine::GameObject::find(name);
    ASSERT_NE(b, nullptr) << name;
    ASSERT_TRUE(b->activeInHierarchy()) << name;
    b->getComponent<engine::Button>()->simulateTap();
  }
};

TEST_F(ConsentTest, OnlyTheAcceptButtonDuringTheFirst15Seconds) {
  start(false);
  ASSERT_NE(popup(), nullptr);
  ASSERT_NE(canvas(), nullptr);
  EXPECT_TRUE(canvas()->survivesSceneLoad()) << "the question stays through the splash's scene load";
  EXPECT_FALSE(adapter().isSetUp()) << "the SDK waits for the answer";
  EXPECT_TRUE(engine::GameObject::find("btn_yes")->activeInHierarchy());
  // Probes the delay from both sides, 0.1 s before it ends and 0.1 s after.
  advance(PopupGDPR::kNoDelaySeconds - 0.1);
  EXPECT_FALSE(popup()->btn_no->activeSelf());
  advance(0.2);
  EXPECT_TRUE(popup()->btn_no->activeSelf());
}

TEST_F(ConsentTest, OnCompleteRunsOnceAfterTheAnswerAndSetsUpTheSdk) {
  struct Case {
    const char* name;
    bool note;
    const char* button;
    // Seconds from the answer to onComplete; showing the note adds one second.
    double completesAfter;
  };
  const Case cases[] = {{"accept, with the note", true, "btn_yes", 1.2},
                        {"accept, no note", false, "btn_yes", 0.2},
                        {"decline after 15 s, with the note", true, "btn_no", 1.2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case stored an answer, and with it in place start(false) would build no popup.
    engine::PlayerPrefs::DeleteKey("rate_gdpr");
    engine::PlayerPrefs::DeleteKey("rate_gdpr_value");
    start(false);
    PopupGDPR* p = popup();
    ASSERT_NE(p, nullptr);
    p->show_notify_thanks = c.note;
    int completed = 0;
    p->onComplete.add([&] { completed++; });
    // The decline button is inactive until the delay has passed, and press() insists on an active
    // one.
    if (std::string(c.button) == "btn_no") advance(PopupGDPR::kNoDelaySeconds + 0.1);
    press(c.button);
    p->OnYes();  // a second answer changes nothing
    p->OnNo();
    // The answer is stored and handed to the network right away, while onComplete and the SDK
    // set-up wait for completesAfter.
    EXPECT_TRUE(PopupGDPR::rate_gdpr());
    EXPECT_EQ(PopupGDPR::rate_gdpr_value(), std::string(c.button) == "btn_yes");
    EXPECT_EQ(ads_->consent(), std::string(c.button) == "btn_yes");
    if (c.note) {
      EXPECT_FALSE(p->gameObject()->activeSelf()) << "the panel goes at once, the note shows";
      EXPECT_TRUE(p->notify->activeSelf());
      EXPECT_EQ(p->notify->getComponentInChildren<engine::Text>()->text, "Thank you");
    }
    // With the note, nothing may have completed at 1.15 s and everything must have by 1.25 s.
    advance(c.completesAfter - 0.05);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(adapter().isSetUp());
    advance(0.1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(adapter().isSetUp());
    advance(2.0);
    EXPECT_EQ(completed, 1) << "exactly once";
    EXPECT_EQ(canvas(), nullptr) << "the canvas is gone";
    // Removes this case's services so that the next start() builds new ones instead of meeting the
    // surviving set.
    engine::destroyImmediate(engine::GameObject::find("Services"));
    engine_->runFrames(1);
  }
}

TEST_F(ConsentTest, LaterStartsPassTheStoredAnswerWithoutAsking) {
  for (bool consent : {false, true}) {
    SCOPED_TRACE(consent);
    PopupGDPR::set_rate_gdpr(true);
    PopupGDPR::set_rate_gdpr_value(consent);
    // A new network for each pass keeps the consent and initialized state of the first from
    // satisfying the checks of the second.
    auto network = std::make_shared<LocalAdNetwork>();
    AdNetwork::install(network);
    // Passing true here would overwrite the stored answer with a yes and spoil the pass that
    // declines.
    start(false);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(network->consent(), consent);
    EXPECT_TRUE(adapter().isSetUp());
    EXPECT_TRUE(network->initialized());
    engine::destroyImmediate(engine::GameObject::find("Services"));
    engine_->runFrames(1);
  }
}

TEST_F(ConsentTest, RequestsBeforeTheAnswerFailAtOnce) {
  start(false);
  int failed = 0;
  ads().ShowRewardedVideo(nullptr, [&] { failed++; }, 0, AdsAdapter::where::rw_buy_animal);
  // No time is advanced before this check, so the failure has to be reported inside the call
  // itself.
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(ads_->initialized());
}

}  // namespace
