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

  // Each completed next-day video claims one day further and grants that day's list; day_claimed
  // is the day granted.
  const struct { int claimed, tier, day, highlight; } steps[] = {{4, 4, 5, 4}, {5, 5, 6, 5}, {6, 6, 7, 6}, {7, 7, 8, 0}};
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
  PrefData::set_day_claimed(3);
  popup().Show(3);
  EXPECT_FALSE(shown(popup().btn_claim));
  EXPECT_TRUE(shown(popup().btn_claim_next_day));
  EXPECT_EQ(highlighted(), 2);
  const size_t before = lc().allies.size();
  popup().ClaimNextDay();
  advance(1.0);
  EXPECT_EQ(PrefData::day_claimed(), 4);
  EXPECT_EQ(grantedTiers(before), std::vector<int>({4})) << "day 4's list: day 3 was granted before";
  EXPECT_EQ(popup().day_count_from_install, 5);
  EXPECT_EQ(highlighted(), 4);
}

// Days claimed ahead by video are not granted again when they come, and day_claimed never goes
// back: the calendar over eight days, with level loads on each new day.
TEST_F(DailyRewardTest, DaysClaimedAheadAreGrantedOnceOverEightDays) {
  engine_->time().runTime = 700;  // the HUD opens the calendar only in a run older than 600 s
  std::vector<int> granted;
  auto nextDay = [&] {
    WallClock::advance(std::chrono::hours(24));
    lc().LoadLevel(PrefData::level_unlock());
    advance(2.0);
    popup().rewards = tierPerDay();
  };
  PrefData::set_login_day(21);
  PrefData::set_day_count_from_install(2);
  PrefData::set_day_claimed(2);
  lc().LoadLevel(3);
  advance(2.0);
  ASSERT_TRUE(popup().isOpen());
  ASSERT_EQ(popup().day_count_from_install, 3);
  popup().rewards = tierPerDay();
  size_t before = lc().allies.size();
  popup().Claim();  // day 3
  advance(1.0);
  popup().ClaimNextDay();  // day 4 ahead
  advance(1.0);
  popup().ClaimNextDay();  // day 5 ahead
  advance(1.0);
  for (int t : grantedTiers(before)) granted.push_back(t);
  EXPECT_EQ(PrefData::day_claimed(), 5);
  popup().Hide();
  advance(0.5);

  int lastClaimed = PrefData::day_claimed();
  for (int day = 4; day <= 10; ++day) {
    SCOPED_TRACE(day);
    nextDay();
    EXPECT_EQ(PrefData::day_count_from_install(), day);
    ASSERT_TRUE(popup().isOpen());
    const bool ahead = day <= 6;  // claimed ahead: 4 and 5 on day 3, 6 on day 4
    EXPECT_EQ(shown(popup().btn_claim), !ahead) << "a day claimed ahead is not claimable again";
    EXPECT_EQ(shown(popup().btn_claim_next_day), ahead);
    before = lc().allies.size();
    if (!ahead) popup().Claim();
    else if (day == 4) popup().ClaimNextDay();
    advance(1.0);
    for (int t : grantedTiers(before)) granted.push_back(t);
    EXPECT_GE(PrefData::day_claimed(), lastClaimed) << "day_claimed never goes back";
    lastClaimed = PrefData::day_claimed();
    popup().Hide();
    advance(0.5);
  }
  // Days 3 to 10, each once; tiers are the cycle index + 1, so day 8 is tier 1.
  EXPECT_EQ(granted, std::vector<int>({3, 4, 5, 6, 7, 1, 2, 3}));
  EXPECT_EQ(PrefData::day_claimed(), 10);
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
