/*
 * Exercises the ad facade against the fixture's local services. A typical test calls start(),
 * requests a rewarded video, advances engine time until the view resolves, then compares callbacks
 * and recorded JSON lines with what is expected. The records accumulate for the length of a test,
 * so expected lists cover everything since its beginning. ads() dereferences the facade's
 * instance, so services have to be built before it is used.
 */
#include <stdexcept>

#include "AdsFixture.h"

using namespace platform;

namespace {

// Fails only in sendEvent. isStopped answers false so that callers do not skip the service before
// reaching the throw.
class ThrowingAttribution : public IAttribution {
 public:
  bool isStopped() const override { return false; }
  void sendEvent(const std::string&, const std::map<std::string, std::string>&) override { throw std::runtime_error("sdk down"); }
  void startAdRevenue(const std::vector<std::string>&) override {}
  void logAdRevenue(const std::string&, MediationNetworkType, double, const std::string&,
                    const std::vector<std::pair<std::string, std::string>>&) override {}
};

// Takes its own copy and drops every exact match, so the analytics events can be compared with a
// list that leaves out ad_impression.
std::vector<std::string> without(std::vector<std::string> v, const std::string& name) {
  std::erase(v, name);
  return v;
}

// Runs the policies one after another on the same services, which also shows that a failed view
// does not block the next request.
TEST_F(AdsTest, EachPolicyEndsInExactlyOneCallbackAndIsRecorded) {
  start();
  struct Case {
    AdPolicy policy;
    bool rewarded;
    double resolvedBy;  // seconds of frames after the request
    std::vector<std::string> shows;
  };
  // The backup row expects a reward although an interstitial was shown in place of the rewarded
  // video.
  const Case cases[] = {
      {AdPolicy::complete, true, 0.5, {"show_rewarded:complete", "close_rewarded:rewarded"}},
      {AdPolicy::fail, false, 0.5, {"show_rewarded:fail", "close_rewarded:show_failed"}},
      {AdPolicy::backup, true, 0.5, {"show_interstitial:shown", "close_interstitial:closed"}},
      {AdPolicy::unavailable, false, 0.0, {}},  // nothing to show: the SDK is not even asked
  };
  // Grows with each case because the recorder's file is not cleared between them.
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(adPolicyName(c.policy));
    ads_->setPolicy(c.policy);
    int done = 0, failed = 0;
    ads().ShowRewardedVideo([&] { done++; }, [&] { failed++; }, 0, AdsAdapter::where::rw_buy_animal);
    // Brackets the moment of the callback: nothing at 0.45 s, resolved by 0.55 s. A resolvedBy of
    // 0 skips the waiting, so the callback must have run before ShowRewardedVideo returned.
    if (c.resolvedBy > 0) {
      advance(c.resolvedBy - 0.05);
      EXPECT_EQ(done + failed, 0) << "a shown video takes its time";
      advance(0.1);
    }
    EXPECT_EQ(done, c.rewarded ? 1 : 0);
    EXPECT_EQ(failed, c.rewarded ? 0 : 1);
    // The extra second would expose a late duplicate, or a success arriving after a failure.
    advance(1.0);
    EXPECT_EQ(done + failed, 1) << "exactly one callback";
    expected.insert(expected.end(), c.shows.begin(), c.shows.end());
  }
  EXPECT_EQ(shows(), expected);
  EXPECT_EQ(AdsAdapter::adscount(), 2) << "complete and backup are counted, fail and unavailable are not";
}

// Passes null for both callbacks, so counting and logging are checked without any help from the
// caller.
TEST_F(AdsTest, CompletedViewsAreCountedAndLoggedToBothServices) {
  start();
  for (int i = 0; i < 2; ++i) {
    ads().ShowRewardedVideo(nullptr, nullptr, 12, AdsAdapter::where::rw_x2_coin_win);
    // Lets the first view finish before the second is requested.
    advance(1.0);
  }
  EXPECT_EQ(AdsAdapter::adscount(), 2) << "a view without onComplete is still counted";
  // unique_user comes once, ahead of the first view, while each view adds its own pair of events
  // with the running count.
  const std::vector<std::string> expected = {
      "unique_user",
      "level 12 rw at rw_x2_coin_win",
      "ads_count 1 at level 12 at rw_x2_coin_win",
      "level 12 rw at rw_x2_coin_win",
      "ads_count 2 at level 12 at rw_x2_coin_win",
  };
  EXPECT_EQ(events("attribution.jsonl"), expected);
  EXPECT_EQ(without(events("analytics.jsonl"), "ad_impression"), expected);
  // The level is both key and value of the parameters, on unique_user as well.
  for (const auto& e : records("attribution.jsonl", "event")) EXPECT_EQ(e["params"], nlohmann::json({{"12", "12"}}));
}

TEST_F(AdsTest, RewardIsGrantedWhenLoggingFails) {
  start();
  // Installed after start(), so start-up runs with the ordinary service and only the view's own
  // events meet the exception.
  Attribution::install(std::make_shared<ThrowingAttribution>());
  engine::LogCapture log;
  bool rewarded = false;
  ads().ShowRewardedVideo([&] { rewarded = true; }, nullptr, 3, AdsAdapter::where::rw_buy_human);
  advance(1.0);
  EXPECT_TRUE(rewarded);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "sdk down"));
  // The three are unique_user, the view and its count, the same set a first view logs when both
  // services work.
  EXPECT_EQ(without(events("analytics.jsonl"), "ad_impression").size(), 3u) << "the other service still logs";
}

// The two services are switched off by different means: attribution by its own stopped state,
// analytics by the initialized flag. The flag is cleared after start(), which would otherwise set
// it again. The empty files also show that start-up logs no events of its own.
TEST_F(AdsTest, StoppedOrUninitialisedServicesAreSkipped) {
  start();
  attribution_->setStopped(true);
  AnalyticsRemote::initialized = false;
  AdsAdapter::LogAFAndFB("level_start_1", "1", "1");
  EXPECT_TRUE(events("attribution.jsonl").empty());
  EXPECT_TRUE(events("analytics.jsonl").empty());
}

// The check answers one frame after the services start: what is logged before reaches the
// attribution SDK only, and is not sent to analytics later.
TEST_F(AdsTest, AnalyticsWaitsForItsStartUpCheck) {
  // Builds the services directly, because start() would run the two frames in which the check
  // answers and leave no time for the early event.
  scenes::buildServices();
  AdsAdapter::LogAFAndFB("early", "1", "1");
  engine_->runFrames(2);
  EXPECT_TRUE(AnalyticsRemote::initialized);
  AdsAdapter::LogAFAndFB("late", "1", "1");
  EXPECT_EQ(events("attribution.jsonl"), (std::vector<std::string>{"early", "late"}));
  EXPECT_EQ(events("analytics.jsonl"), (std::vector<std::string>{"late"}));
}

TEST_F(AdsTest, AFailedCheckLeavesAnalyticsOffForTheRun) {
  // The answer has to be in place before start(), since the check runs during its frames.
  analytics_->setCheckAnswer(DependencyStatus::UnavailableMissing);
  engine::LogCapture log;
  start();
  advance(1.0);
  EXPECT_FALSE(AnalyticsRemote::initialized);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "UnavailableMissing"));
  ads().ShowRewardedVideo(nullptr, nullptr, 2, AdsAdapter::where::rw_buy_human);
  advance(1.0);
  EXPECT_EQ(events("attribution.jsonl").size(), 3u);
  EXPECT_TRUE(events("analytics.jsonl").empty()) << "neither the view nor the impression reaches analytics";
  EXPECT_EQ(records("attribution.jsonl", "revenue").size(), 1u) << "the revenue entry does not depend on analytics";
}

TEST_F(AdsTest, StartUpStartsTheAdRevenueModuleAndAppOpenAdsOnForeground) {
  // Capturing begins before start() so that messages logged during start-up are included.
  engine::LogCapture log;
  start();
  EXPECT_TRUE(attribution_->adRevenueStarted());
  EXPECT_EQ(records("attribution.jsonl", "ad_revenue_start").front()["ad_revenue_start"], nlohmann::json::array());
  ASSERT_NE(engine::GameObject::find("adapter"), nullptr);
  EXPECT_EQ(engine::GameObject::find("adapter")->transform().parent(), &ads().transform());
  advance(0.2);  // the app-open ad loads
  engine_->setPause(true);
  EXPECT_EQ(appOpen_->shownCount(), 0) << "going to the background shows nothing";
  engine_->setPause(false);
  EXPECT_EQ(appOpen_->shownCount(), 1);
  EXPECT_TRUE(log.contains(engine::LogLevel::Info, "App State is Background"));
  EXPECT_TRUE(log.contains(engine::LogLevel::Info, "App State is Foreground"));
  // Gives the next ad time to load before the second trip to the background and back.
  advance(1.0);
  engine_->setPause(true);
  engine_->setPause(false);
  EXPECT_EQ(appOpen_->shownCount(), 2) << "the next ad was loaded after the first was shown";
}

TEST_F(AdsTest, OneFacadePerRunAndNoCallbackAfterItIsGone) {
  start();
  // Tries two ways of getting a second facade, building the services again and adding the
  // component to another object. The frame afterwards lets the surplus ones disappear before
  // counting.
  scenes::buildServices();
  engine::GameObject::create("extra")->addComponent<AdsAdapter>();
  engine_->runFrames(1);
  EXPECT_EQ(engine::GameObject::findObjectsOfType<AdsAdapter>().size(), 1u);
  EXPECT_TRUE(engine::GameObject::find("Services")->survivesSceneLoad());

  // Success and failure share one counter, so either of them would be noticed.
  int calls = 0;
  ads().ShowRewardedVideo([&] { calls++; }, [&] { calls++; }, 0, AdsAdapter::where::rw_buy_animal);
  // Destroys the facade while the view is still pending. The following second runs well past the
  // half second a view needs, so a surviving callback would have fired.
  engine::destroy(ads().gameObject());
  advance(1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(AdsAdapter::instance, nullptr);
}

// Needs no fixture, since the functions used here depend on neither an engine nor installed
// services.
TEST(AdsWhere, NamesFollowTheTable) {
  EXPECT_STREQ(AdsAdapter::whereName(AdsAdapter::where::rw_add_coin_in_home), "rw_add_coin_in_home");
  EXPECT_STREQ(AdsAdapter::whereName(AdsAdapter::where::rw_buy_animal), "rw_buy_animal");
  EXPECT_STREQ(AdsAdapter::whereName(AdsAdapter::where::inter_next_level), "inter_next_level");
  EXPECT_STREQ(AdsAdapter::whereName(AdsAdapter::where::rw_go_bonus_level), "rw_go_bonus_level");
  // A value outside the table gives a fixed name instead of reading past its end.
  EXPECT_STREQ(AdsAdapter::whereName(static_cast<AdsAdapter::where>(15)), "unknown");
  EXPECT_EQ(parseAdPolicy("backup"), AdPolicy::backup);
  // An unknown word gives no policy at all rather than falling back to a default one.
  EXPECT_EQ(parseAdPolicy("sometimes"), std::nullopt);
}

}  // namespace
