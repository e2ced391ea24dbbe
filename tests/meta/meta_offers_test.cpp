/*
 * Checks what the offline earning, gift, one-time, new-unit and new-map popups show and pay. The
 * two amount formulas are called as static functions without a scene. The other cases start the
 * game, show a popup, call its button handler directly and advance simulated time before reading
 * the balance, the toast and the resource log. The ad policy in force decides whether a video
 * pays.
 */
#include "MetaFixture.h"
#include "meta/GiftPopup.h"
#include "meta/NewLevelPopup.h"
#include "meta/NewMapPopup.h"
#include "meta/OfflineEarningPopup.h"
#include "meta/Only1TimePopup.h"

using namespace engine;

namespace {

TEST(OfflineEarningTest, OneStepAtAFullDay) {
  // The results fit an eighth of the dearer price below 1440 minutes (800 / 8 = 100) and three
  // times it from there on (3 * 800 = 2400). Nothing grows inside either step.
  const struct { int64_t minutes, coin; } rows[] = {{5, 100}, {1439, 100}, {1440, 2400}, {100000, 2400}};
  for (const auto& r : rows) EXPECT_EQ(OfflineEarningPopup::Earning(r.minutes, 800, 600), r.coin) << r.minutes;
}

TEST(GiftAmountTest, LevelBaseLossStreakAndTiers) {
  EXPECT_EQ(GiftPopup::Amount(10, 5, 6, 100, {}), 395008);
  // Wins at the end of the history leave the amount as it is with an empty one.
  EXPECT_EQ(GiftPopup::Amount(10, 5, 6, 100, {true, true}), 395008);
  // 12 losses in a row at level index 21: b = 25 + 50.
  std::vector<bool> losses(12, false);
  // The win goes in front, so the run counted back from the end is still twelve losses.
  losses.insert(losses.begin(), true);
  EXPECT_EQ(GiftPopup::Amount(21, 1, 1, 0, losses), 75 * 64);
  // The first six rows vary the level index with no history; b does not simply rise, being 18 at
  // index 20 and 15 at 22. The last four hold index 0 and vary the losses.
  const struct { int32_t u; std::vector<bool> chains; int32_t b; } rows[] = {
      {4, {}, 2}, {5, {}, 3}, {14, {}, 6}, {19, {}, 12}, {20, {}, 18}, {22, {}, 15},
      {0, {false}, 2}, {0, {true, false, false}, 5}, {0, {false, false, false}, 7}, {0, std::vector<bool>(9, false), 42}};
  for (const auto& r : rows) EXPECT_EQ(GiftPopup::Amount(r.u, 0, 0, 0, r.chains), r.b * 16) << r.u << " " << r.chains.size();
}

// Starts at level index 5, logged as 6, with 1200 as the dearer price. The expected sums follow
// from it: 1200 / 8 = 150 and 3 * 1200 = 3600 offline, 2 * 1200 = 2400 for the offer, 4 * 1200 =
// 4800 per video.
class OffersTest : public MetaTest {
 protected:
  void SetUp() override {
    PrefData::set_level_unlock(5);
    startGame();
    lc().price_animal = 800;
    lc().price_human = 1200;
  }
};

TEST_F(OffersTest, OfflineClaimPaysTheShownAmountAndTheVideoFourTimes) {
  PrefData::set_long_coin(0);
  ui().waiting_for_show_offline_earning = true;
  OfflineEarningPopup& p = *ui().offlineEarningPopup;
  p.Show(int64_t{1439});
  EXPECT_EQ(p.coin, 150);
  EXPECT_EQ(p.txt_coin->text, "150");
  p.Claim();
  advance(0.3);
  EXPECT_EQ(PrefData::long_coin(), 150);
  EXPECT_FALSE(p.isOpen());
  EXPECT_FALSE(ui().waiting_for_show_offline_earning);

  p.Show(int64_t{1440});
  EXPECT_EQ(p.coin, 3600);
  // A failed video must neither pay nor close the popup, so the same claim can be tried again.
  ads(platform::AdPolicy::fail);
  p.ClaimX2();
  advance(1.0);
  EXPECT_TRUE(p.isOpen());
  EXPECT_EQ(PrefData::long_coin(), 150);
  ads(platform::AdPolicy::complete);
  p.ClaimX2();
  advance(1.0);
  EXPECT_EQ(PrefData::long_coin(), 150 + 4 * 3600);
  EXPECT_FALSE(p.isOpen());
  EXPECT_TRUE(resources("offline_earning").empty());
}

TEST_F(OffersTest, TheGiftShowsTheRoundedAmountAndPaysItForAVideo) {
  PrefData::set_long_coin(0);
  GiftPopup& g = *ui().giftPopup;
  g.Show(int64_t{1234567});
  // The amount is rounded to what the label can show, so the payout equals the text.
  EXPECT_EQ(g.coin, 1000000);
  EXPECT_EQ(g.txt_coin->text, "1M");
  g.ClickReward();
  advance(1.0);
  EXPECT_EQ(PrefData::long_coin(), 1000000);
  EXPECT_EQ(resources("open_gift_popup"), std::vector<std::string>{"coin:1000000:in@6"});
  EXPECT_FALSE(g.isOpen());

  PrefData::set_human_level(5);
  PrefData::set_animal_level(6);
  PrefData::set_animal_spawn_count(100);
  PrefData::set_level_unlock(10);
  // Without an amount the gift is worked out from the stored progress. These are the inputs of
  // GiftAmountTest, so 395008 is rounded to 395000.
  g.Show();
  EXPECT_EQ(g.coin, 395000);
  EXPECT_EQ(g.txt_coin->text, "395K");
}

TEST_F(OffersTest, TheOneTimeOfferCostsTwiceTheDearerPriceAndGrantsItsUnits) {
  Only1TimePopup& o = *ui().only1TimePopup;
  // One coin short of the price; the exact price is enough further down.
  PrefData::set_long_coin(2399);
  o.Show();
  EXPECT_EQ(o.price_coin, 2400);
  EXPECT_EQ(o.txt_price->text, "2400");
  o.Claim();
  EXPECT_EQ(toast(), "硬币不足!");
  EXPECT_TRUE(o.isOpen());

  PrefData::set_long_coin(2400);
  const size_t before = lc().allies.size();
  o.Claim();
  // The wait grows with the reward, 0.1 s for each unit plus 0.3 s.
  advance(0.1 * static_cast<double>(o.reward.items.size()) + 0.3);
  EXPECT_EQ(PrefData::long_coin(), 0);
  EXPECT_FALSE(o.isOpen());
  EXPECT_EQ(lc().allies.size(), before + o.reward.items.size());
  EXPECT_EQ(resources("only_1_time"), std::vector<std::string>{"coin:2400:out@6"});
}

TEST_F(OffersTest, TheNewUnitPopupShowsTheTierAndPaysFourPricesPerVideo) {
  NewLevelPopup& n = *ui().newLevelPopup;
  PrefData::set_long_coin(0);
  // The first number picks the kind, 1 being human, and the second is a zero-based tier index.
  n.Show(std::vector<int>{1, 4});
  EXPECT_TRUE(n.humans[4]->activeSelf());
  EXPECT_FALSE(n.animals[4]->activeSelf());
  EXPECT_EQ(n.txt_name->text, content_->units.human_levels[4].name);
  advance(0.6);
  EXPECT_EQ(n.coin_add_video, 4800);
  EXPECT_EQ(n.txt_add_coin->text, "4800");
  n.ShowAddCoin();
  advance(1.0);
  // The popup stays open after a payout, so a second video pays again: 2 * 4800 = 9600.
  n.ShowAddCoin();
  advance(1.0);
  EXPECT_EQ(PrefData::long_coin(), 9600);
  EXPECT_TRUE(n.isOpen());
  ads(platform::AdPolicy::fail);
  n.ShowAddCoin();
  advance(1.0);
  EXPECT_EQ(toast(), "Try again!");
  n.Hide();
  advance(0.4);
  EXPECT_FALSE(n.isOpen());
}

TEST_F(OffersTest, TheNewMapPopupShowsOnePicture) {
  NewMapPopup& m = *ui().newMapPopup;
  ASSERT_GT(m.maps.size(), 2u);
  m.Show(2);
  EXPECT_EQ(NewMapPopup::map_index, 2);
  for (size_t i = 0; i < m.maps.size(); ++i) EXPECT_EQ(m.maps[i]->activeSelf(), i == 2) << i;
}

}  // namespace
