// The mediation adapter's rows: one pending request, the full-screen backup, failures, the revenue
// report and the pause notice.
#include "AdsFixture.h"

using namespace platform;

namespace {

// Both callbacks capture this, so an Outcome has to stay where it is and outlive any request that
// may still call it. The tests add done and failed together to show how often a request was
// answered.
struct Outcome {
  int done = 0, failed = 0;
  std::function<void()> complete() {
    return [this] { done++; };
  }
  std::function<void()> fail() {
    return [this] { failed++; };
  }
};

TEST_F(AdsTest, ASecondRequestReplacesTheFirstsCallbacks) {
  start();
  Outcome first, second;
  adapter().ShowRewardedAd(first.complete(), first.fail());
  // While the first video plays nothing else is available: the second request fails at once, and
  // its pair stays stored, so the video's reward goes to it.
  adapter().ShowRewardedAd(second.complete(), second.fail());
  EXPECT_EQ(second.failed, 1);
  // One second is long enough for the video that first started to play to its end and pay the
  // reward.
  advance(1.0);
  EXPECT_EQ(first.done + first.failed, 0) << "only the latest caller hears the outcome";
  EXPECT_EQ(second.done, 1);
  EXPECT_EQ(adapter().onVideoComplete, nullptr);
  EXPECT_EQ(adapter().onVideoFail, nullptr);

  // The same with the SDK's events raised by hand: a show failure reaches only the latest pair.
  Outcome third, fourth;
  adapter().ShowRewardedAd(third.complete(), third.fail());
  // The fourth pair is put in place by hand because a second ShowRewardedAd call during a video
  // fails at once, which would raise fourth.failed before the event under test.
  adapter().onVideoComplete = fourth.complete();
  adapter().onVideoFail = fourth.fail();
  adapter().RewardedVideoAdShowFailedEvent({520, "test"});
  // A reward raised after the failure finds no stored pair, so fourth.done stays 0.
  adapter().RewardedVideoAdRewardedEvent({"p", "Reward", 1});
  EXPECT_EQ(third.done + third.failed, 0);
  EXPECT_EQ(fourth.failed, 1);
  EXPECT_EQ(fourth.done, 0) << "the pair is cleared once it has been answered";
  advance(1.0);
}

TEST_F(AdsTest, WithoutAVideoClosingTheBackupGrantsTheReward) {
  ads_->setPolicy(AdPolicy::backup);
  start();
  // The backup loads within 0.2 seconds, while under this policy the rewarded video stays in
  // loading. That leaves the backup as the only thing ShowRewardedAd can put on screen.
  advance(0.2);
  EXPECT_EQ(adapter().inter_status, ads_status::loaded);
  EXPECT_EQ(adapter().reward_status, ads_status::loading);
  Outcome o;
  adapter().ShowRewardedAd(o.complete(), o.fail());
  // The two steps bracket the end of the show: 0.05 seconds before it nothing is granted, and
  // after another 0.1, so 0.05 past it, the reward has arrived exactly once.
  advance(LocalAdNetwork::kShowSeconds - 0.05);
  EXPECT_EQ(o.done, 0) << "the backup is still on screen";
  EXPECT_NE(engine::GameObject::find("AdVideo"), nullptr);
  advance(0.1);
  EXPECT_EQ(o.done, 1);
  EXPECT_EQ(adapter().inter_status, ads_status::loading) << "the next backup is requested when one is shown";
  advance(0.2);
  EXPECT_EQ(adapter().inter_status, ads_status::loaded);
  EXPECT_EQ(engine::GameObject::find("AdVideo"), nullptr);
}

TEST_F(AdsTest, WithNothingAvailableTheFailureIsSynchronous) {
  // Each row removes one condition and leaves the other in place. Without Setup the policy would
  // offer every ad, and with Setup the policy offers none, so neither failure can hide behind the
  // other.
  struct Case {
    const char* name;
    bool setUp;
    AdPolicy policy;
  };
  const Case cases[] = {{"not set up (no consent yet)", false, AdPolicy::complete},
                        {"nothing offered", true, AdPolicy::unavailable}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads_->setPolicy(c.policy);
    // A new adapter for each row, since whether Setup has run is part of the case.
    auto* a = engine::GameObject::create("a")->addComponent<JoxMediation_IS_Adapter>();
    if (c.setUp) a->Setup(true);
    advance(0.5);
    Outcome o;
    a->ShowRewardedAd(o.complete(), o.fail());
    EXPECT_EQ(o.failed, 1) << "inside the call";
    EXPECT_NE(a->onVideoFail, nullptr) << "the pair stays stored";
    // The pair is still stored after the failure, so a late event could answer it again. Two more
    // seconds with the sum still at 1 show that this does not happen.
    advance(2.0);
    EXPECT_EQ(o.failed + o.done, 1);
    // The stored callbacks point into o, so the adapter goes while o is still in scope.
    engine::destroyImmediate(a->gameObject());
  }
  EXPECT_EQ(ads_->requestCount(), 0) << "no ad was asked for";
}

TEST_F(AdsTest, AFailedBackupLoadIsRetriedAtOnce) {
  ads_->setPolicy(AdPolicy::unavailable);
  start();
  // Just past the first failure the status already reads loading, so not_ready lasts too short a
  // time to be seen here.
  advance(LocalAdNetwork::kLoadFailSeconds + 0.05);
  EXPECT_EQ(adapter().inter_status, ads_status::loading) << "not_ready, then at once loading again";
  ads_->setPolicy(AdPolicy::backup);
  // The test never asks for a load itself: the adapter's own retries must bring the backup in once
  // the policy allows it.
  advance(LocalAdNetwork::kLoadFailSeconds + 0.05);
  EXPECT_EQ(adapter().inter_status, ads_status::loaded);
  EXPECT_EQ(adapter().reward_status, ads_status::loading);
  ads_->setPolicy(AdPolicy::complete);
  // No time is advanced after setPolicy, so the new status has to be set within that call.
  EXPECT_EQ(adapter().reward_status, ads_status::loaded) << "availability changes are followed";
}

TEST_F(AdsTest, ImpressionsReportTheirRevenueInOrderAndZeroWithoutOne) {
  start();
  AdsAdapter::LogAFAndFB("warm", "0", "0");
  struct Case {
    std::optional<double> revenue;
    double reported;
    const char* text;
  };
  // A missing revenue is reported as the number 0.0 and, in the text parameter, as "0". The
  // impression is still reported, not dropped.
  const Case cases[] = {{0.015, 0.015, "0.015"}, {std::nullopt, 0.0, "0"}};
  for (const Case& c : cases) {
    ads_->rewardedRevenue = c.revenue;
    // Null callbacks are accepted, as only the impression matters here.
    adapter().ShowRewardedAd(nullptr, nullptr);
    advance(1.0);
  }
  auto analytics = records("analytics.jsonl", "event");
  // Other events are removed, so that entry i belongs to row i of cases.
  std::erase_if(analytics, [](const nlohmann::json& j) { return j["event"] != "ad_impression"; });
  auto revenue = records("attribution.jsonl", "revenue");
  ASSERT_EQ(analytics.size(), 2u);
  ASSERT_EQ(revenue.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // The order of the parameters is part of the report: compare the text.
    EXPECT_EQ(analytics[i]["params"].dump(),
              nlohmann::json::parse(std::string(R"({"ad_platform":"ironSource","ad_source":"local","ad_unit_name":"rewarded_video",)") +
                                    R"("ad_format":"Rewarded_Default","value":)" + (i ? "0.0" : "0.015") + R"(,"currency":"USD"})")
                  .dump());
    const auto& r = revenue[i]["revenue"];
    EXPECT_EQ(r["network"], "ironSource");
    EXPECT_EQ(r["network_type"], "ironsource");
    EXPECT_DOUBLE_EQ(r["amount"].get<double>(), cases[i].reported);
    EXPECT_EQ(r["currency"], "USD");
    EXPECT_EQ(r["params"]["value"], cases[i].text);
    EXPECT_EQ(r["params"]["ad_format"], "Rewarded_Default") << "the instance name, as the report has it";
  }
  // Impression events without data only write their line.
  adapter().ImpressionSuccessEvent(nullptr);
  EXPECT_EQ(records("attribution.jsonl", "revenue").size(), 2u);
}

TEST_F(AdsTest, TheRevenueMapKeepsItsOrder) {
  start();
  ImpressionData d{0.5, "net", "unit", "inst"};
  adapter().ImpressionSuccessEvent(&d);
  // The raw line is searched instead of a parsed object, so the order of the keys as written is
  // what gets compared. The revenue 0.5 appears as the text "0.5".
  const std::string line = lines("attribution.jsonl").back();
  EXPECT_NE(line.find(R"("params":{"ad_platform":"ironSource","ad_source":"net","ad_unit_name":"unit","ad_format":"inst","value":"0.5","currency":"USD"})"),
            std::string::npos)
      << line;
}

TEST_F(AdsTest, SetUpOrderAndThePauseNotice) {
  start();
  std::vector<std::string> ops;
  for (const auto& j : records("ads.jsonl", "op")) ops.push_back(j["op"]);
  // Later operations may follow, so only the first three are compared. The size is asserted first
  // because begin() + 3 on a shorter list would be undefined.
  ASSERT_GE(ops.size(), 3u);
  EXPECT_EQ((std::vector<std::string>(ops.begin(), ops.begin() + 3)), (std::vector<std::string>{"consent", "metadata", "init"}));
  EXPECT_EQ(records("ads.jsonl", "key").front()["value"], "false");
  engine_->setPause(true);
  engine_->setPause(false);
  auto pauses = records("ads.jsonl", "paused");
  // Pausing and resuming each write one entry, in the order they happened.
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0]["paused"], true);
  EXPECT_EQ(pauses[1]["paused"], false);
}

}  // namespace
