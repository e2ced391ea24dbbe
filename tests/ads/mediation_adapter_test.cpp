// The mediation adapter's rows: one pending request, the full-screen backup, failures, the revenue
// report and the pause notice.
#include "AdsFixture.h"

using namespace platform;

namespace {

// Counts the answers a request gets, so a test can tell one answer from none or two. Both
// callbacks capture `this`: an Outcome has to stay in place and alive until the adapter has
// dropped or called them.
struct Outcome {
  int done = 0, failed = 0;
  std::function<void()> complete() {
    return [this] { done++; };
  }
  std::function<void()> fail() {
    return [this] { failed++; };
  }
};

TEST_F(AdsTest, EveryRequestHearsExactlyOneOutcome) {
  start();
  Outcome first, second;
  adapter().ShowRewardedAd(first.complete(), first.fail());
  // While the first video plays nothing else is available: the second request fails at once and
  // is not kept, so the video's reward still goes to the first.
  adapter().ShowRewardedAd(second.complete(), second.fail());
  // Checked before any time passes, so the failure has to arrive inside the call itself.
  EXPECT_EQ(second.failed, 1);
  advance(1.0);
  EXPECT_EQ(first.done, 1);
  EXPECT_EQ(first.failed, 0);
  EXPECT_EQ(second.done, 0) << "a request told that it failed never completes";
  EXPECT_EQ(adapter().onVideoComplete, nullptr);
  EXPECT_EQ(adapter().onVideoFail, nullptr);

  // A request whose ad never answered is replaced by one that shows an ad: the older one is told
  // that it failed, the newer one hears the outcome of the ad.
  Outcome stale, fresh;
  // Setting the pair by hand leaves a pending request with no ad behind it, a state in which the
  // next request can still show one.
  adapter().onVideoComplete = stale.complete();
  adapter().onVideoFail = stale.fail();
  adapter().ShowRewardedAd(fresh.complete(), fresh.fail());
  EXPECT_EQ(stale.failed, 1);
  advance(1.0);
  EXPECT_EQ(stale.done, 0);
  EXPECT_EQ(fresh.done, 1);
  EXPECT_EQ(fresh.failed, 0);

  // The SDK's events raised by hand: a show failure answers the pair once and clears it.
  Outcome third;
  adapter().onVideoComplete = third.complete();
  adapter().onVideoFail = third.fail();
  // The order matters: the failure answers and clears the pair, so the reward event after it finds
  // no one to tell. With the pair still set, `done` would become 1.
  adapter().RewardedVideoAdShowFailedEvent({520, "test"});
  adapter().RewardedVideoAdRewardedEvent({"p", "Reward", 1});
  EXPECT_EQ(third.failed, 1);
  EXPECT_EQ(third.done, 0) << "the pair is cleared once it has been answered";
}

TEST_F(AdsTest, WithoutAVideoClosingTheBackupGrantsTheReward) {
  // The policy goes in before `start()`, so the loads begun there already run under it: the backup
  // loads while the video stays at loading.
  ads_->setPolicy(AdPolicy::backup);
  start();
  advance(0.2);
  EXPECT_EQ(adapter().inter_status, ads_status::loaded);
  EXPECT_EQ(adapter().reward_status, ads_status::loading);
  Outcome o;
  adapter().ShowRewardedAd(o.complete(), o.fail());
  // Stops 0.05 s short of the ad's end; the 0.1 s step below then carries the clock 0.05 s past
  // it, so the reward is pinned to the closing and not to the showing.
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
  struct Case {
    const char* name;
    // False leaves `Setup` uncalled. That row uses the `complete` policy, so the failure comes
    // from the missing set-up and not from a lack of ads.
    bool setUp;
    AdPolicy policy;
  };
  const Case cases[] = {{"not set up (no consent yet)", false, AdPolicy::complete},
                        {"nothing offered", true, AdPolicy::unavailable}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ads_->setPolicy(c.policy);
    auto* a = engine::GameObject::create("a")->addComponent<JoxMediation_IS_Adapter>();
    if (c.setUp) a->Setup(true);
    advance(0.5);
    Outcome o;
    a->ShowRewardedAd(o.complete(), o.fail());
    EXPECT_EQ(o.failed, 1) << "inside the call";
    EXPECT_EQ(a->onVideoFail, nullptr) << "a request that failed at once is not kept";
    advance(2.0);
    // Two more seconds bring no late second answer: the sum stays at the one failure.
    EXPECT_EQ(o.failed + o.done, 1);
    engine::destroyImmediate(a->gameObject());
  }
  EXPECT_EQ(ads_->requestCount(), 0) << "no ad was asked for";
}

TEST_F(AdsTest, AFailedBackupLoadIsRetriedAfterAPauseThatGrowsToACap) {
  // The pause is 2 to the power of the failure count, in seconds, held at 64: 5 failures give 32,
  // 6 give 64, 7 would give 128 but stay at 64. The 1000 row shows that a huge count keeps to the
  // cap too.
  const std::pair<int, double> delays[] = {{1, 2}, {2, 4}, {3, 8}, {5, 32}, {6, 64}, {7, 64}, {1000, 64}};
  for (auto [failures, seconds] : delays) EXPECT_EQ(JoxMediation_IS_Adapter::RetryDelay(failures), seconds) << failures;

  ads_->setPolicy(AdPolicy::unavailable);
  start();
  const double fail = LocalAdNetwork::kLoadFailSeconds;
  // The 0.05 s puts each check just past its moment. Counted from the first load, the failure
  // comes at `fail`, the checks follow at about `fail` + 0.05, + 1.95 and + 2.05, and the retry
  // falls between the last two.
  advance(fail + 0.05);
  EXPECT_EQ(adapter().inter_status, ads_status::not_ready) << "no new load at once";
  advance(2.0 - 0.1);
  EXPECT_EQ(adapter().inter_status, ads_status::not_ready) << "still within the first 2 s pause";
  advance(0.1);
  EXPECT_EQ(adapter().inter_status, ads_status::loading) << "asked again after 2 s";
  advance(fail);
  EXPECT_EQ(adapter().inter_status, ads_status::not_ready);
  advance(4.0 - 0.1);
  EXPECT_EQ(adapter().inter_status, ads_status::not_ready) << "the second pause is 4 s";
  // Switched during the second pause, so the load that follows it succeeds.
  ads_->setPolicy(AdPolicy::backup);
  advance(0.1 + LocalAdNetwork::kLoadSeconds + 0.05);
  EXPECT_EQ(adapter().inter_status, ads_status::loaded);
  EXPECT_EQ(adapter().reward_status, ads_status::loading);
  // No time is advanced before the check, so the status has to change within the policy call.
  ads_->setPolicy(AdPolicy::complete);
  EXPECT_EQ(adapter().reward_status, ads_status::loaded) << "availability changes are followed";

  // A success starts the count again: the next failure waits 2 s.
  ads_->setPolicy(AdPolicy::unavailable);
  adapter().LoadInterstitialButtonClicked();
  advance(fail + 0.05);
  EXPECT_EQ(adapter().inter_status, ads_status::not_ready);
  // Two failures came before the success. Had the count gone on, this third one would wait 8 s and
  // the status would still be `not_ready` here.
  advance(2.0);
  EXPECT_EQ(adapter().inter_status, ads_status::loading);
}

TEST_F(AdsTest, ImpressionsReportTheirRevenueInOrderAndZeroWithoutOne) {
  start();
  AdsAdapter::LogAFAndFB("warm", "0", "0");
  struct Case {
    std::optional<double> revenue;
    double reported;
    const char* text;
  };
  // An impression without revenue is still reported, as the number 0.0 and the text "0".
  const Case cases[] = {{0.015, 0.015, "0.015"}, {std::nullopt, 0.0, "0"}};
  for (const Case& c : cases) {
    ads_->rewardedRevenue = c.revenue;
    // Null callbacks are accepted, and the impression is reported without a listener.
    adapter().ShowRewardedAd(nullptr, nullptr);
    advance(1.0);
  }
  auto analytics = records("analytics.jsonl", "event");
  // Other events share the file; dropping them lines index i up with `cases[i]`.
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
  // The raw line is searched because a parsed `nlohmann::json` object sorts its keys and would
  // lose the written order. `back()` relies on the impression's line being the last one written.
  const std::string line = lines("attribution.jsonl").back();
  EXPECT_NE(line.find(R"("params":{"ad_platform":"ironSource","ad_source":"net","ad_unit_name":"unit","ad_format":"inst","value":"0.5","currency":"USD"})"),
            std::string::npos)
      << line;
}

TEST_F(AdsTest, SetUpOrderAndThePauseNotice) {
  start();
  std::vector<std::string> ops;
  for (const auto& j : records("ads.jsonl", "op")) ops.push_back(j["op"]);
  // An assert, not an expect: the next line steps three past `begin()`, which needs that many
  // entries. Later operations are left open.
  ASSERT_GE(ops.size(), 3u);
  EXPECT_EQ((std::vector<std::string>(ops.begin(), ops.begin() + 3)), (std::vector<std::string>{"consent", "metadata", "init"}));
  EXPECT_EQ(records("ads.jsonl", "key").front()["value"], "false");
  engine_->setPause(true);
  engine_->setPause(false);
  auto pauses = records("ads.jsonl", "paused");
  ASSERT_EQ(pauses.size(), 2u);
  EXPECT_EQ(pauses[0]["paused"], true);
  EXPECT_EQ(pauses[1]["paused"], false);
}

}  // namespace
