#pragma once
// The seven-day calendar of free units. Day number n uses rewards[(n - 1) mod 7]. An opening is
// claimable (Claim and Claim by video shown) while PrefData.day_claimed, the last day granted, is
// below its day; otherwise, and once claimed, it is in the next-day state, where each completed
// video grants the first day not granted yet in advance. A day is granted once and day_claimed
// never goes back.
// data of Show: int, the day number (>= 1), normally PrefData.day_count_from_install.
#include <vector>

#include "foundation/Popup.h"
#include "meta/DailyRewardItem.h"

class ButtonEffectLogic;

class DailyReward : public Popup {
 public:
  std::vector<ButtonEffectLogic*> btns;         // the seven day buttons, day 1 first
  std::vector<engine::GameObject*> highlights;  // the marker of each day button
  engine::GameObject *btn_claim = nullptr, *btn_claimx2 = nullptr, *btn_claim_next_day = nullptr;
  bool claimed = false;              // a claim is being applied
  int day_count_from_install = 1;    // the popup's day number, advanced by the popup itself
  std::vector<DailyRewardItem> rewards;  // seven lists, scene values

  void Show(std::any data = {}) override;
  void Claim();
  void ClaimByVideo();
  void ClaimNextDay();
  // The next-day state: only Claim next day shown; the popup's day moves on by one.
  void ActiveBtnClaimNextDay();
  // The day button k (0-based) was pressed.
  void PressDay(int k);
  // The calendar index this opening claims with Claim and Claim by video.
  int currentIndex() const { return index_; }
  // The day Claim next day grants: the popup's day, or the day after the last one claimed ahead.
  int nextDayToClaim() const;
  // Claim next day appears where Claim was: it ignores presses this long after it appears.
  static constexpr double kDoubleTapSeconds = 0.3;

 private:
  void drawCalendar(int current);
  void grant(int index);
  int index_ = 0;
  int calendar_ = 0;  // the highlighted index
  bool claimable_ = true;
  bool videoPending_ = false;
  bool spinning_ = false;
  double nextDayArmedAt_ = 0;  // unscaled time from which Claim next day takes presses
};
