#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../engine/TempDir.h"
#include "ads/AdsAdapter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "platform/Services.h"
#include "scenes/ServicesScene.h"

using namespace platform;

namespace {

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::vector<std::string> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class ThrowingAttribution : public IAttribution {
 public:
  bool isStopped() const override { return false; }
  void sendEvent(const std::string&, const std::map<std::string, std::string>&) override { throw std::runtime_error("sdk down"); }
};

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    engine::Log::setConsole(false);
    store_ = engine::SettingsStore::inMemory();
    engine::PlayerPrefs::bind(store_.get());
    JsonLinesRecorder::setFolder(dir_.path());
    ads_ = std::make_shared<LocalAdNetwork>();
    AdNetwork::install(ads_);
    attribution_ = std::make_shared<LocalAttribution>();
    Attribution::install(attribution_);
    analytics_ = std::make_shared<LocalAnalytics>();
    Analytics::install(analytics_);
    engine_ = std::make_unique<engine::Engine>();
    scenes::buildServices();
  }
  ~AdsTest() override {
    engine_.reset();
    AdNetwork::install(nullptr);
    Attribution::install(nullptr);
    Analytics::install(nullptr);
    JsonLinesRecorder::setFolder({});
    engine::PlayerPrefs::bind(nullptr);
    engine::Log::setConsole(true);
  }

  testing_support::TempDir dir_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::shared_ptr<LocalAdNetwork> ads_;
  std::shared_ptr<LocalAttribution> attribution_;
  std::shared_ptr<LocalAnalytics> analytics_;
  std::unique_ptr<engine::Engine> engine_;
};

TEST_F(AdsTest, EachPolicyEndsInExactlyOneCallbackAndIsRecorded) {
  struct Case {
    AdPolicy policy;
    bool rewarded;
    double resolvedBy;  // seconds of frames after the request
  };
  const Case cases[] = {{AdPolicy::complete, true, 0.5}, {AdPolicy::fail, false, 0.5},
                        {AdPolicy::backup, true, 0.5},   {AdPolicy::unavailable, false, 0.0}};
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(adPolicyName(c.policy));
    ads_->setPolicy(c.policy);
    int done = 0, failed = 0;
    AdsAdapter::instance->ShowRewardedVideo([&] { done++; }, [&] { failed++; }, 0, AdsAdapter::where::rw_buy_animal);
    if (c.resolvedBy > 0) {
      engine_->advance(c.resolvedBy - 0.05);
      EXPECT_EQ(done + failed, 0) << "a shown video takes its time";
      engine_->advance(0.1);
    }
    engine_->advance(1.0);
    EXPECT_EQ(done, c.rewarded ? 1 : 0);
    EXPECT_EQ(failed, c.rewarded ? 0 : 1);
    expected.push_back(std::string(R"({"op":"show_rewarded","outcome":")") + adPolicyName(c.policy) + "\"}");
  }
  EXPECT_EQ(readLines(dir_ / "ads.jsonl"), expected);
  EXPECT_EQ(AdsAdapter::adscount(), 2) << "complete and backup are counted, fail and unavailable are not";
}

TEST_F(AdsTest, CompletedViewsAreCountedAndLoggedToBothServices) {
  for (int i = 0; i < 2; ++i)
    AdsAdapter::instance->ShowRewardedVideo(nullptr, nullptr, 12, AdsAdapter::where::rw_x2_coin_win);
  engine_->advance(1.0);
  EXPECT_EQ(AdsAdapter::adscount(), 2);
  const std::vector<std::string> events = {
      R"({"event":"unique_user","params":{"12":"12"}})",
      R"({"event":"level 12 rw at rw_x2_coin_win","params":{"12":"12"}})",
      R"({"event":"ads_count 1 at level 12 at rw_x2_coin_win","params":{"12":"12"}})",
      R"({"event":"level 12 rw at rw_x2_coin_win","params":{"12":"12"}})",
      R"({"event":"ads_count 2 at level 12 at rw_x2_coin_win","params":{"12":"12"}})",
  };
  EXPECT_EQ(readLines(dir_ / "attribution.jsonl"), events);
  EXPECT_EQ(readLines(dir_ / "analytics.jsonl"), events);
}

TEST_F(AdsTest, RewardIsGrantedWhenLoggingFails) {
  Attribution::install(std::make_shared<ThrowingAttribution>());
  engine::LogCapture log;
  bool rewarded = false;
  AdsAdapter::instance->ShowRewardedVideo([&] { rewarded = true; }, nullptr, 3, AdsAdapter::where::rw_buy_human);
  engine_->advance(1.0);
  EXPECT_TRUE(rewarded);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "sdk down"));
  EXPECT_EQ(analytics_->recorder().recent().size(), 3u) << "the other service still logs";
}

TEST_F(AdsTest, StoppedOrUninitialisedServicesAreSkipped) {
  attribution_->setStopped(true);
  analytics_->setInitialized(false);
  AdsAdapter::LogAFAndFB("level_start_1", "1", "1");
  EXPECT_TRUE(attribution_->recorder().recent().empty());
  EXPECT_TRUE(analytics_->recorder().recent().empty());
}

TEST_F(AdsTest, OneFacadePerRunAndNoCallbackAfterItIsGone) {
  scenes::buildServices();
  engine::GameObject::create("extra")->addComponent<AdsAdapter>();
  engine_->runFrames(1);
  EXPECT_EQ(engine::GameObject::findObjectsOfType<AdsAdapter>().size(), 1u);
  EXPECT_TRUE(engine::GameObject::find("Services")->survivesSceneLoad());

  int calls = 0;
  AdsAdapter::instance->ShowRewardedVideo([&] { calls++; }, [&] { calls++; }, 0, AdsAdapter::where::rw_buy_animal);
  engine::destroy(AdsAdapter::instance->gameObject());
  engine_->advance(1.0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(AdsAdapter::instance, nullptr);
}

TEST(AdsWhere, NamesFollowTheTable) {
  EXPECT_STREQ(AdsAdapter::whereName(AdsAdapter::where::rw_add_coin_in_home), "rw_add_coin_in_home");
  EXPECT_STREQ(AdsAdapter::whereName(AdsAdapter::where::rw_buy_animal), "rw_buy_animal");
  EXPECT_STREQ(AdsAdapter::whereName(AdsAdapter::where::rw_go_bonus_level), "rw_go_bonus_level");
  EXPECT_STREQ(AdsAdapter::whereName(static_cast<AdsAdapter::where>(15)), "unknown");
  EXPECT_EQ(parseAdPolicy("backup"), AdPolicy::backup);
  EXPECT_EQ(parseAdPolicy("sometimes"), std::nullopt);
}

}  // namespace
