#include "meta/DailyReward.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "foundation/ButtonEffectLogic.h"
#include "game/PrefData.h"
#include "meta/MetaActions.h"

using namespace engine;

namespace {
constexpr int kDays = 7;
int cycleIndex(int day) { return ((day - 1) % kDays + kDays) % kDays; }
}  // namespace

void DailyReward::Show(std::any data) {
  Popup::Show(data);
  int day = PrefData::day_count_from_install();
  if (const int* d = std::any_cast<int>(&data)) day = *d;
  if (day < 1) {
    Log::warning("Daily reward opened with day " + std::to_string(day) + "; day 1 is shown");
    day = 1;
  }
  day_count_from_install = day;
  index_ = cycleIndex(day);
  claimed = false;
  // Claimable until the day is granted; a day claimed ahead is not granted again when it comes.
  claimable_ = PrefData::day_claimed() < day;
  meta::show(btn_claim, claimable_);
  meta::show(btn_claimx2, claimable_);
  meta::show(btn_claim_next_day, !claimable_);
  drawCalendar(index_);
  if (!spinning_) {
    // Each highlight turns 360 degrees every 2 s for as long as the popup exists.
    spinning_ = true;
    for (GameObject* h : highlights)
      if (h) tween::rotateBy(h->transform(), {0, 0, 360}, 2.0).ease(Ease::Linear).loops(-1, LoopType::Incremental).link(h);
  }
}

void DailyReward::drawCalendar(int current) {
  calendar_ = current;
  for (size_t k = 0; k < btns.size(); ++k) {
    if (!btns[k]) continue;
    btns[k]->interactable = static_cast<int>(k) >= current;
    // A past day is drawn faded, as a button that cannot be pressed.
    if (auto* img = btns[k]->gameObject()->getComponent<Image>()) img->color.a = btns[k]->interactable ? 1.0f : 0.45f;
  }
  for (size_t k = 0; k < highlights.size(); ++k) meta::show(highlights[k], static_cast<int>(k) == current);
}

void DailyReward::PressDay(int k) {
  if (k < calendar_ || (k < static_cast<int>(btns.size()) && btns[static_cast<size_t>(k)] && !btns[static_cast<size_t>(k)]->interactable))
    return;
  if (k > calendar_) meta::toast(tr("toast.next_day"), false);
}

void DailyReward::grant(int index) {
  if (index >= 0 && static_cast<size_t>(index) < rewards.size()) meta::grantUnits(rewards[static_cast<size_t>(index)]);
}

// Each action belongs to its state: Claim and Claim by video to the claimable one, Claim next day to
// the next-day one, so a press that arrives after the state changed does nothing. A day is granted
// once: `day_claimed` is the last day granted and never goes back.
void DailyReward::Claim() {
  if (claimed || !claimable_ || !acceptsActions()) return;
  claimed = true;
  PrefData::set_day_claimed(std::max(PrefData::day_claimed(), day_count_from_install));
  grant(index_);
  ActiveBtnClaimNextDay();
}

void DailyReward::ClaimByVideo() {
  // One video at a time: a second press while one plays would claim the same day twice.
  if (claimed || videoPending_ || !claimable_ || !acceptsActions()) return;
  videoPending_ = true;
  meta::watchVideo(this, AdsAdapter::where::rw_x2_daily_reward, [this] {
    videoPending_ = false;
    Claim();
  }, meta::videoFailed(), [this] { videoPending_ = false; });
}

int DailyReward::nextDayToClaim() const { return std::max(day_count_from_install, PrefData::day_claimed() + 1); }

void DailyReward::ClaimNextDay() {
  if (claimed || videoPending_ || claimable_ || !acceptsActions()) return;
  // The button takes the place of Claim under the finger: the second tap of a double tap on Claim
  // must not start a video.
  if (Time::unscaledTime() < nextDayArmedAt_) return;
  videoPending_ = true;
  meta::watchVideo(this, AdsAdapter::where::btn_claim_daily_next_day, [this] {
    videoPending_ = false;
    claimed = true;
    // The first day not granted yet: the day after today, or after the last day claimed ahead.
    const int day = nextDayToClaim();
    PrefData::set_day_claimed(day);
    grant(cycleIndex(day));
    day_count_from_install = day;
    ActiveBtnClaimNextDay();
  }, meta::videoFailed(), [this] { videoPending_ = false; });
}

void DailyReward::ActiveBtnClaimNextDay() {
  claimed = false;
  claimable_ = false;
  meta::show(btn_claim, false);
  meta::show(btn_claimx2, false);
  meta::show(btn_claim_next_day, true);
  nextDayArmedAt_ = Time::unscaledTime() + kDoubleTapSeconds;
  int j = day_count_from_install % kDays;
  day_count_from_install += 1;
  drawCalendar(j);
}
