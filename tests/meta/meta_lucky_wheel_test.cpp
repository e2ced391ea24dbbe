/*
 * Tests the lucky wheel from the draw of its eight segments to the payment of the prize. Show
 * deals the segments, Spin picks one of them and turns the wheel for two seconds, and the prize is
 * paid when the turn ends, even if the popup was closed meanwhile. To make a prize certain, tests
 * overwrite the rewards after Show, since Show would replace them. The time of the last free spin
 * and the key count are static and shared with the HUD.
 */
#include <set>

#include "MetaFixture.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/LuckyWheelPopup.h"

using namespace engine;

namespace {

// Level index 6 is the first at which the HUD opens the wheel; the resource log shows it as 7.
class LuckyWheelTest : public MetaTest {
 protected:
  void SetUp() override {
    PrefData::set_level_unlock(6);
    startGame();
  }
  LuckyWheelPopup& wheel() { return *ui().luckyWheelPopup; }
  // One full spin: the turn takes 2 s.
  void spinAndWait(bool free) {
    wheel().Spin(free);
    advance(2.2);
  }
  // Segments of equal weight labelled with 3 keys. None has priority 0, so such a wheel has no
  // jackpot to exclude.
  static std::vector<LuckyReward> keys(int n) { return std::vector<LuckyReward>(static_cast<size_t>(n), {LuckyReward::type::key, 3, 1}); }
};

TEST(LuckyWheelDrawTest, TheFirstCoinSegmentIsTheOnlyJackpotAndTheRestFollowThePrices) {
  // A fixed seed makes the same 500 wheels come up in each run.
  Random::seed(7);
  int jackpots = 0;
  for (int opening = 0; opening < 500; ++opening) {
    const auto r = LuckyWheelPopup::DrawRewards(4, 900, 700);  // prices below 1000
    ASSERT_EQ(r.size(), 8u);
    bool coinSeen = false;
    for (const LuckyReward& s : r) {
      if (s._type == LuckyReward::type::key) {
        EXPECT_TRUE(s.count >= 1 && s.count <= 3 && s.priority == 1);
      } else if (!coinSeen) {
        // The first coin segment met becomes the jackpot with priority 0, the mark that keeps it
        // from winning. Later coin segments are ordinary prizes of one to four times 50.
        coinSeen = true;
        ++jackpots;
        EXPECT_EQ(s.priority, 0);
        EXPECT_EQ(s.count, 5000000);
      } else {
        EXPECT_EQ(s.priority, 1);
        EXPECT_TRUE(s.count % 50 == 0 && s.count >= 50 && s.count <= 200) << s.count;
      }
    }
  }
  // 390625 is 5 to the power of 8: eight segments that are each a key one time in five.
  EXPECT_GT(jackpots, 490);  // a wheel without coins is rare (1 in 390625)
}

TEST(LuckyWheelDrawTest, JackpotByLevelAndCoinsByTheCheaperRoundedPrice) {
  const struct { int level; int32_t jackpot; } rows[] = {{0, 5000000}, {4, 5000000}, {5, 10000000}, {9, 10000000},
                                                          {10, 20000000}, {14, 20000000}, {15, 100000000}, {40, 100000000}};
  for (const auto& r : rows) EXPECT_EQ(LuckyWheelPopup::JackpotCount(r.level), r.jackpot) << r.level;
  Random::seed(3);
  std::set<int32_t> coins;
  for (int i = 0; i < 200; ++i)
    for (const LuckyReward& s : LuckyWheelPopup::DrawRewards(0, 7999, 12345))
      if (s._type == LuckyReward::type::coin && s.priority == 1) coins.insert(s.count);
  // The cheaper price, 7999, is rounded down to 7000, and the prizes are one to four times that.
  // The 200 wheels must produce all four values and no other.
  EXPECT_EQ(coins, (std::set<int32_t>{7000, 14000, 21000, 28000}));
}

TEST_F(LuckyWheelTest, TheJackpotIsShownButNeverTheResult) {
  Random::seed(99);
  int spins = 0;
  for (int opening = 0; opening < 60; ++opening) {
    wheel().Show(false);
    // Stays at -1 on a wheel made up of keys, and then the result check below cannot fail.
    int jackpot = -1;
    for (size_t k = 0; k < wheel().rewards.size(); ++k)
      if (wheel().rewards[k].priority == 0) jackpot = static_cast<int>(k);
    if (jackpot >= 0) {
      EXPECT_EQ(wheel().txt_rewards[static_cast<size_t>(jackpot)]->text, "10M");
      EXPECT_FLOAT_EQ(wheel().txt_rewards[static_cast<size_t>(jackpot)]->color.r, 94.0f / 255.0f);
    }
    spinAndWait(false);
    ASSERT_NE(wheel().last_result, jackpot);
    ++spins;
  }
  EXPECT_EQ(spins, 60);
  EXPECT_LT(PrefData::long_coin(), 10000000);
}

TEST_F(LuckyWheelTest, AWheelOfKeysHasNoJackpotAndAnySegmentCanWin) {
  std::set<int> results;
  for (int i = 0; i < 48; ++i) {
    wheel().Show(true);
    // With no segment excluded, the results must cover all eight indices.
    wheel().rewards = keys(8);
    spinAndWait(true);
    results.insert(wheel().last_result);
  }
  EXPECT_EQ(results.size(), 8u);
}

TEST_F(LuckyWheelTest, TheTurnEndsWithTheResultUnderThePointer) {
  // Segment 0 needs 45 * 8 + 1080 = 1440 degrees, four full turns; segment 7 needs 1125.
  for (int k = 0; k < 8; ++k) EXPECT_EQ(LuckyWheelPopup::SpinAngle(k), 45 * (8 - k) + 1080);
  wheel().Show(true);
  wheel().rewards = keys(8);
  spinAndWait(true);
  const int k = wheel().last_result;
  // Turned clockwise by 1440 - 45k degrees: 45k counter-clockwise of the start.
  const float z = wheel().wheel->localEulerAngles().z;
  // For k = 3 the wheel turns 1305 degrees clockwise, three turns and 225 degrees, which leaves it
  // 135 = 45 * 3 counter-clockwise of its start.
  const float expected = static_cast<float>(45 * k);
  EXPECT_NEAR(std::fmod(z - expected + 720.0f, 360.0f), 0.0f, 0.5f) << "k=" << k << " z=" << z;
}

TEST_F(LuckyWheelTest, AKeyPrizeGivesOneKeyUpToThreeAndFliesToTheLastFreeSlot) {
  // With 2 keys held the count becomes 3 and the key flies to slot 2. With 3 held the count stays,
  // but the flight still goes to the last slot.
  const struct { int held, after; size_t slot; } rows[] = {{0, 1, 0}, {2, 3, 2}, {3, 3, 2}};
  for (const auto& r : rows) {
    LuckyBoxPopup::set_key_count(r.held);
    wheel().Show(true);
    wheel().rewards = keys(8);  // labelled 3, worth one key
    wheel().Spin(true);
    // Just past the two-second turn: the key is already counted while its picture is still in
    // flight.
    advance(2.05);
    EXPECT_EQ(LuckyBoxPopup::key_count(), r.after) << r.held;
    ASSERT_TRUE(wheel().key_fly->activeSelf());
    advance(2.1);
    EXPECT_FALSE(wheel().key_fly->activeSelf());
    EXPECT_LT((wheel().key_fly->transform().position() - ui().key_slots[r.slot]->position()).magnitude(), 0.01f) << r.held;
    EXPECT_TRUE(ui().key_slots[r.slot]->getChild(0)->gameObject()->activeSelf());
  }
  // The three spins are logged alike, including the one that found the keys full, and with 1 key
  // instead of the label's 3.
  EXPECT_EQ(resources("spin"), std::vector<std::string>(3, "key:1:in@7"));
}

TEST_F(LuckyWheelTest, ACoinPrizeIsPaidAndLoggedAndOnlyTheVideoSpinRemains) {
  PrefData::set_long_coin(100);
  wheel().Show(true);
  EXPECT_TRUE(wheel().btn_spin->activeSelf());
  EXPECT_FALSE(wheel().btn_spin_video->activeSelf());
  // Eight equal segments make the prize certain: 100 + 150 = 250 coins.
  wheel().rewards = std::vector<LuckyReward>(8, {LuckyReward::type::coin, 150, 1});
  wheel().Spin(true);
  EXPECT_FALSE(wheel().btn_spin->activeSelf());
  EXPECT_GT(LuckyWheelPopup::spin_at, 0.0);
  wheel().Spin(true);        // ignored while turning
  wheel().SpinVideo();       // ignored too: no video is asked for
  advance(2.2);
  EXPECT_EQ(PrefData::long_coin(), 250);
  EXPECT_EQ(resources("spin"), std::vector<std::string>{"coin:150:in@7"});
  EXPECT_TRUE(wheel().btn_spin_video->activeSelf());
  EXPECT_FALSE(wheel().btn_spin->activeSelf());

  // A video spin pays again; a failed video leaves the wheel idle.
  wheel().SpinVideo();
  // Leaves room for the video before the two-second turn.
  advance(2.5);
  EXPECT_EQ(PrefData::long_coin(), 400);
  ads(platform::AdPolicy::fail);
  wheel().SpinVideo();
  advance(0.5);
  EXPECT_EQ(toast(), "观看失败, 重试!");
  // Waits a full turn longer, so a spin wrongly started by the failed video would show in the
  // balance.
  advance(2.0);
  EXPECT_EQ(PrefData::long_coin(), 400);
  EXPECT_TRUE(wheel().spin_completed);
}

TEST_F(LuckyWheelTest, TheFirstCloseDuringASpinIsIgnoredOnce) {
  wheel().Show(true);
  wheel().Spin(true);
  // The first close during a turn just raises try_close to 1; the second one closes the popup
  // while the wheel is still turning.
  wheel().Hide();
  advance(0.3);
  EXPECT_TRUE(wheel().isOpen());
  EXPECT_EQ(wheel().try_close, 1);
  wheel().Hide();
  advance(0.3);
  EXPECT_FALSE(wheel().isOpen());
  advance(2.0);  // the prize of the closed wheel is still paid
  EXPECT_EQ(resources("spin").size(), 1u);
  wheel().Show(false);
  wheel().Spin(false);
  // try_close is not reset by a new Show, so this close works at once although the wheel is
  // turning.
  wheel().Hide();  // the one ignored close of the run is spent
  advance(0.3);
  EXPECT_FALSE(wheel().isOpen());
}

}  // namespace
