/*
 * Drives the daily reward popup through its claim methods and reads back the stored claimed day,
 * the units added to the grid and the popup's own day counter. The fixture loads a game, lets the
 * start-up day check pass and then swaps in rewards whose tier tells their day. Show sets the day
 * from which the claims go on, so the tests call it before claiming. Grants and videos are given
 * time with advance before their results are checked.
 */
#include "MetaFixture.h"
#include "foundation/ButtonEffectLogic.h"
#include "meta/DailyReward.h"

using namespace engine;

namespace {

// Each day of the cycle grants one unit of its own tier, so the grant shows which list was used.
std::vector<DailyRewardItem> tierPerDay() {
  // The index is zero-based: entry 0 holds the lowest evolution, which grantedTiers reports as
  // tier 1.
  std::vector<DailyRewardItem> out(7);
  for (int d = 0; d < 7; ++d) out[static_cast<size_t>(d)].items = {{animal_type::animal, static_cast<::evolution>(d)}};
  return out;
}

// Replaces the popup's reward lists after the load, so the expected tiers do not depend on the
// game's own reward data.
class DailyRewardTest : public MetaTest {
 protected:
  void SetUp() override {
    PrefData::set_level_unlock(3);
    startGame();
    advance(1.5);  // past the HUD's day check of the level load
    popup().rewards = tierPerDay();
  }
  DailyReward& popup() { return *ui().dailyRewardPopup; }
  // Gives the zero-based index of the first active highlight, or -1 when none is active.
  int highlighted() {
    for (size_t k = 0; k < popup().highlights.size(); ++k)
      if (popup().highlights[k]->activeSelf()) return static_cast<int>(k);
    return -1;
  }
  // Tiers (1-based) of the allies placed since `before` units stood on the grid.
  std::vector<int> grantedTiers(size_t before) {
    // Relies on new allies being appended to the list: the caller notes the size before a claim,
    // and what lies beyond it was granted since. The 1 added turns the zero-based evolution into a
    // tier.
    std::vector<int> out;
    for (size_t i = before; i < lc().allies.size(); ++i) out.push_back(static_cast<int>(lc().allies[i]->evolution) + 1);
    return out;
  }
  bool shown(GameObject* o) { return o->activeSelf(); }
};

TEST_F(DailyRewardTest, WorkedSequenceClaimThenNextDayVideosAgainAndAgain) {
  const int storedDay = PrefData::day_count_from_install();
  // Day 3 maps to index 2, hence highlight 2 and tier 3. After the claim the popup itself moves on
  // to day 4 and offers the next-day button.
  popup().Show(3);
  EXPECT_TRUE(shown(popup().btn_claim) && shown(popup().btn_claimx2));
  EXPECT_FALSE(shown(popup().btn_claim_next_day));
  EXPECT_EQ(highlighted(), 2);

  size_t before = lc().allies.size();
  popup().Claim();
  advance(1.0);
  EXPECT_EQ(PrefData::day_claimed(), 3);
  EXPECT_EQ(grantedTiers(before), std::vector<int>({3}));
  EXPECT_EQ(popup().day_count_from_install, 4);
  EXPECT_EQ(highlighted(), 3);
  EXPECT_FALSE(shown(popup().btn_claim));
  EXPECT_TRUE(shown(popup().btn_claim_next_day));
  EXPECT_EQ(toast(), "Congra, you got some allies!");

  // Each completed next-day video claims one day further and grants that day's list.
  const struct { int claimed, tier, day, highlight; } steps[] = {{5, 4, 5, 4}, {6, 5, 6, 5}, {7, 6, 7, 6}, {8, 7, 8, 0}};
  for (const auto& s : steps) {
    before = lc().allies.size();
    popup().ClaimNextDay();
    advance(1.0);
    EXPECT_EQ(PrefData::day_claimed(), s.claimed);
    EXPECT_EQ(grantedTiers(before), std::vector<int>({s.tier}));
    EXPECT_EQ(popup().day_count_from_install, s.day);
    EXPECT_EQ(highlighted(), s.highlight);
  }
  EXPECT_EQ(PrefData::day_count_from_install(), storedDay) << "no claim writes the stored day count";
}

TEST_F(DailyRewardTest, OpenedOnAClaimedDayOffersOnlyTheNextDay) {
  // Must be stored before Show, which picks the buttons from it. The video then grants the list of
  // the day on screen, tier 3, and moves the popup to day 4.
  PrefData::set_day_claimed(3);
  popup().Show(3);
  EXPECT_FALSE(shown(popup().btn_claim));
  EXPECT_TRUE(shown(popup().btn_claim_next_day));
  EXPECT_EQ(highlighted(), 2);
  const size_t before = lc().allies.size();
  popup().ClaimNextDay();
  advance(1.0);
  EXPECT_EQ(PrefData::day_claimed(), 4);
  EXPECT_EQ(grantedTiers(before), std::vector<int>({3}));
  EXPECT_EQ(popup().day_count_from_install, 4);
}

TEST_F(DailyRewardTest, DayEightStartsTheCycleAgainWithNoPastDays) {
  // Day 8 gives index (8 - 1) % 7 = 0. No day lies before index 0, so no button is disabled,
  // whereas day 7 disables the six before it.
  popup().Show(8);
  EXPECT_EQ(popup().currentIndex(), 0);
  EXPECT_EQ(highlighted(), 0);
  for (ButtonEffectLogic* b : popup().btns) EXPECT_TRUE(b->interactable);
  popup().Show(7);
  EXPECT_EQ(popup().currentIndex(), 6);
  for (int k = 0; k < 6; ++k) EXPECT_FALSE(popup().btns[static_cast<size_t>(k)]->interactable) << k;
  // Index 6 is the current day, so the press must not raise the future-day toast.
  popup().PressDay(6);
  EXPECT_EQ(toast(), "");
}

TEST_F(DailyRewardTest, AFutureDayButtonOnlyTellsWhenItComes) {
  popup().Show(2);
  // On day 2 the current index is 1, so button 4 lies in the future. The claimed day keeps its
  // untouched value of -1.
  tap(popup().btns[4]->gameObject());
  EXPECT_EQ(toast(), "The next day's reward");
  EXPECT_EQ(PrefData::day_claimed(), -1);
}

TEST_F(DailyRewardTest, TwoOpeningsAndOneClaimGrantOnce) {
  popup().Show(1);
  // A second Show must not leave a second pending grant behind for the claim to pay out.
  popup().Show(1);
  const size_t before = lc().allies.size();
  popup().Claim();
  popup().Claim();  // already in the next-day state: the button is gone, a call changes nothing more
  advance(1.0);
  EXPECT_EQ(PrefData::day_claimed(), 1);
  EXPECT_EQ(grantedTiers(before).size(), 1u);
}

TEST_F(DailyRewardTest, VideosGrantNothingWhenTheyFailAndOnceWhenPressedTwice) {
  popup().Show(4);
  ads(platform::AdPolicy::fail);
  popup().ClaimByVideo();
  advance(1.0);
  EXPECT_EQ(toast(), "观看失败, 重试!");
  EXPECT_EQ(PrefData::day_claimed(), -1);
  EXPECT_TRUE(shown(popup().btn_claim));

  ads(platform::AdPolicy::complete);
  const size_t before = lc().allies.size();
  popup().ClaimByVideo();
  // Called before a frame has run, while the first request is still under way; the pair must end
  // in one grant and one step to day 5.
  popup().ClaimByVideo();
  advance(1.0);
  EXPECT_EQ(PrefData::day_claimed(), 4);
  EXPECT_EQ(grantedTiers(before), std::vector<int>({4}));
  EXPECT_EQ(popup().day_count_from_install, 5);
}

TEST_F(DailyRewardTest, AFullGridKeepsTheFirstUnitsThatFitAndStillRecordsTheClaim) {
  // 14 units stand on the grid: one cell is free for a list of three.
  std::string team = R"({"positions":[)";
  // Builds the team as JSON with a comma before each entry but the first; index_pos runs from 0 to
  // 13.
  for (int i = 0; i < 14; ++i) team += std::string(i ? "," : "") + R"({"type":1,"evolution":0,"index_pos":)" + std::to_string(i) + "}";
  PrefData::set_current_team(team + "]}");
  PrefData::set_human_spawn_count(14);
  lc().LoadLevel(3);
  frames(2);
  // The rest of the test depends on exactly one free cell, so it stops here if the layout differs.
  ASSERT_EQ(lc().GetGridAvailable().size(), 1u);
  popup().rewards[0].items = {{animal_type::animal, ::evolution::e5}, {animal_type::human, ::evolution::e6}, {animal_type::animal, ::evolution::e7}};
  popup().Show(1);
  popup().Claim();
  advance(1.0);
  EXPECT_EQ(lc().allies.size(), 15u);
  // The list is placed in order: e5 takes the last cell as the fifteenth unit, and e6 and e7 find
  // no room.
  EXPECT_EQ(static_cast<int>(lc().allies.back()->evolution), static_cast<int>(::evolution::e5));
  EXPECT_EQ(PrefData::day_claimed(), 1);
}

}  // namespace
