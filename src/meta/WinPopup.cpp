/*
 * Shows the result of a battle and moves the game on from it. Show records the outcome, works out
 * the loss streak and the multiplier and fills the labels; GetBonus pays the video reward; Next
 * adds the gems and starts nextStep, which loads a level or opens the bonus-level offer. isWin,
 * set in Show, steers Next, and getcoin blocks a second press. x10Coin is carried from one result
 * to the next, so the order of its updates matters.
 */
#include "meta/WinPopup.h"

#include <algorithm>

#include "ads/AdsAdapter.h"
#include "analytics/messages/OrvexXJox.h"
#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/text/Texts.h"
#include "foundation/Utils.h"
#include "game/BonusRW.h"
#include "game/LevelBonus.h"
#include "game/LevelControl.h"
#include "game/LevelData.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "meta/BonusLevelPopup.h"
#include "meta/NotiPopup.h"
#include "meta/PanelGem.h"
#include "meta/PanelMoney.h"
#include "meta/RatingPopup.h"
#include "meta/UIController.h"
#include "meta/VideoOffer.h"
#include "foundation/Saturating.h"

using namespace engine;

// isWin and coin are references to the level model's own statics, so writing them here changes the
// model's values.
bool& WinPopup::isWin = LevelModel::last_battle_won;
std::vector<bool> WinPopup::win_chains;
int64_t& WinPopup::coin = LevelModel::result_coin;

void WinPopup::resetRun() {
  isWin = true;
  win_chains.clear();
  coin = 0;
}

static void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

static void toast(const std::string& text, bool success) {
  if (UIController::instace && UIController::instace->NotiPopup) UIController::instace->NotiPopup->ShowNoti(text, success);
}

// The gem reward of the level being played (level number cur_level), 0 outside the table.
static int32_t levelGems(const LevelControl& lc) {
  if (!lc.level_data || lc.cur_level < 1 || static_cast<size_t>(lc.cur_level) > lc.level_data->levels.size()) return 0;
  return lc.level_data->levels[static_cast<size_t>(lc.cur_level - 1)].gem;
}

int WinPopup::lossStreak() {
  int c = 0;
  // Counts the losses at the end of the list: win, loss, loss gives 2, and a win at the end gives
  // 0.
  for (auto it = win_chains.rbegin(); it != win_chains.rend() && !*it; ++it) ++c;
  return c;
}

float WinPopup::multiplierAfter(float current, bool win, int L, int c) {
  // A win ignores the streak and takes its value from the level number: level 8 gives 3 whatever
  // came before. Level 1 keeps the current multiplier.
  if (win) {
    if (L < 2) return current;
    return L <= 6 ? 1.5f : L <= 9 ? 3.0f : L <= 16 ? 5.0f : L <= 18 ? 6.0f : L <= 20 ? 5.0f : L <= 24 ? 4.0f : 3.0f;
  }
  // Below level 5 the additions pile up on the carried value: from 1.5, a first loss gives 2.5 and
  // a second 4. From level 5 on each loss starts from the level's own value: a third loss in a row
  // at level 8 gives 2 + 2 = 4.
  float x = current;
  if (L >= 5)
    x = L <= 6 ? 1.0f : L <= 9 ? 2.0f : L <= 11 ? 3.0f : L <= 14 ? 4.0f : L <= 19 ? 5.0f : L == 20 ? 6.0f : L <= 22 ? 5.0f : 6.0f;
  if (c >= 1)
    x += c == 1 ? 1.0f : c == 2 ? 1.5f : c <= 4 ? 2.0f : c == 5 ? 3.0f : c == 6 ? 5.0f : c == 7 ? 7.0f : c == 8 ? 10.0f : c == 9 ? 15.0f : 20.0f;
  return x;
}

float WinPopup::bonusLevelAddition(int playCount) {
  if (playCount <= 0) return 0;
  return playCount == 1 ? 2.0f : playCount <= 3 ? 1.5f : playCount <= 5 ? 1.3f : 1.2f;
}

void WinPopup::OnEnable() {
  if (txt_x10) txt_x10->text = tr(LevelBonus::instance ? "result.bonus_level" : "result.bonus");
}

void WinPopup::placeNext(int y) {
  if (!btn_next) return;
  if (auto* rt = btn_next->getComponent<RectTransform>()) rt->anchoredPosition = {0, static_cast<float>(y)};
}

void WinPopup::Show(std::any data) {
  // The pointer form of any_cast gives null for an empty or differently typed argument, which then
  // counts as a loss.
  const bool* w = std::any_cast<bool>(&data);
  const bool win = w ? *w : false;
  Popup::Show({});
  setActive(btn_next_lose_lv3, false);
  // Stops a reveal or next step left from an earlier showing before the getcoin reset lets Next
  // act again.
  stopAllRoutines();
  getcoin = false;
  LevelControl* lc = LevelControl::instance;
  if (!lc) return;
  // The rounded total goes to the model first; the labels and the multiplied reward below are
  // worked out from lc->coin afterwards.
  lc->model().SetLevelCoins(Utils::GetNumberAround(lc->coin));
  isWin = win;
  if (endlevel_fade) endlevel_fade->Play("endlevel_in");

  const int L = PrefData::level_unlock() + 1;
  const int duration = static_cast<int>(Time::realtimeSinceStartup()) - lc->start_at;
  orvex::OrvexXJox::Instance().LogLevel(L, duration, win ? orvex::LevelStatus::Pass : orvex::LevelStatus::Fail);

  if (win) {
    if (endlevel_fade_image) {
      endlevel_fade_image->sprite = fade_win.sprite;
      endlevel_fade_image->color = fade_win.color;
    }
    if (txt_gem) txt_gem->text = std::to_string(levelGems(*lc));
  } else {
    if (endlevel_fade_image) {
      endlevel_fade_image->sprite = fade_lose.sprite;
      endlevel_fade_image->color = fade_lose.color;
    }
    // A battle always starts with enemy health; without it nothing counts as removed.
    float p = lc->total_enemy_hp > 0 ? 1.0f - static_cast<float>(lc->end_enemy_hp) / static_cast<float>(lc->total_enemy_hp) : 0.0f;
    // p is the share of health removed: 200 left of 800 gives 0.75, shown as 75%. The percentage
    // is cut, not rounded.
    if (txt_enemy_hp_percent) txt_enemy_hp_percent->text = std::to_string(static_cast<int>(p * 100)) + "%";
    if (img_enemy_hp_percent) img_enemy_hp_percent->fillAmount = p;
  }
  const std::string Ls = std::to_string(L);
  AdsAdapter::LogAFAndFB((win ? "level_win_" : "level_lose_") + Ls, Ls, Ls);

  // The result joins the list before the streak is counted, so a first loss already gives c = 1.
  win_chains.push_back(win);
  const int c = lossStreak();
  x10Coin = multiplierAfter(x10Coin, win, L, c);
  if (win) {
    AdsAdapter::LogAFAndFB("level_completed", "level", Ls);
  } else {
    AdsAdapter::LogAFAndFB("level_failed", "level", Ls);
    AdsAdapter::LogAFAndFB("level_failed_count", Ls, std::to_string(c));
  }
  // Added after the level's value is chosen, since multiplierAfter may replace the old one: 3
  // becomes 5 on the first bonus play.
  if (LevelBonus::instance) x10Coin += bonusLevelAddition(lc->play_bonus_level_count);

  // The product is cut to whole coins: 1.5 times 101 gives 151.
  coin = static_cast<int64_t>(x10Coin * static_cast<float>(lc->coin));
  for (Text* t : txt_coin_levels) t->text = "+" + Utils::GetNumberAroundString(lc->coin);

  setActive(win_obj, win);
  setActive(lose_obj, !win);
  setActive(bonus, win || L > 2);
  // A loss at level number 1 or 2 offers no bonus, so its own button shows at once instead of the
  // delayed one.
  if (win || L > 2) {
    placeNext(start_next_y);
    startRoutine(revealNext());
  } else {
    setActive(btn_next, false);
    setActive(btn_next_lose_lv3, true);
  }
  setActive(i_next, false);

  UIController* ui = UIController::instace;
  if (Application::platform() != "iOS" && win && !UIController::show_rate_in_day && L >= 4 && !PrefData::rated()) {
    // Set before the popup is looked up, so the offer counts as made for this run even if no
    // rating popup is attached.
    UIController::show_rate_in_day = true;
    if (ui && ui->ratingPopup) ui->ratingPopup->Show();
  }
}

// GetBonus stops this routine when the video is completed first; otherwise the late reveal would
// put the no-thanks text back over the continue text.
Routine WinPopup::revealNext() {
  setActive(btn_next, false);
  co_await wait(3.5);
  if (!btn_next) co_return;
  btn_next->transform().setLocalScale({0.8f, 0.8f, 0.8f});
  btn_next->setActive(true);
  if (txt_continue) txt_continue->text = tr("common.no_thanks");
  if (btn_next->transform().childCount() > 0) btn_next->transform().getChild(0)->gameObject()->setActive(false);
  tween::scale(btn_next->transform(), Vec3::one(), 1.0);
}

void WinPopup::GetBonus() {
  // Fixed at the press and copied into the callback, so a change of bonusrw during the video does
  // not alter the payout.
  const int64_t amount = bonusrw ? bonusrw->reward : 0;
  watchVideo<WinPopup>(
      this, AdsAdapter::where::rw_x2_coin_win,
      [amount](WinPopup& p) {
        // The reveal is the only routine that can run here: a pending next step has hidden nothing yet.
        if (!p.getcoin) p.stopAllRoutines();
        setActive(p.bonus, false);
        setActive(p.i_next, true);
        if (GameObject* next = p.btn_next) {
          // A scale tween still running from the reveal would overwrite the full size set below.
          tween::kill(next->transform());
          next->setActive(true);
          if (next->transform().childCount() > 0) next->transform().getChild(0)->gameObject()->setActive(true);
          p.placeNext(p.end_next_y);
          next->transform().setLocalScale(Vec3::one());
        }
        if (p.txt_continue) p.txt_continue->text = tr("result.continue");
        if (LevelControl::instance) LevelControl::instance->model().AddCoins(amount, p.btn_bonus_coin);
        else PrefData::set_long_coin(saturatingAdd(PrefData::long_coin(), amount));
        orvex::OrvexXJox::Instance().LogResource(PrefData::level_unlock() + 1, orvex::FlowType::Source, "bonus_win", "bonus_win",
                                                 "coin", amount);
        toast(Texts::format("common.coins_earned", {Utils::GetNumberAroundString(amount)}), true);
        if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->collect_coin, 1);
      },
      [](WinPopup&) {
        if (UIController::instace && UIController::instace->NotiPopup) UIController::instace->NotiPopup->ShowAdsNotAvailable();
      });
}

void WinPopup::Next() {
  if (getcoin) return;
  LevelControl* lc = LevelControl::instance;
  if (!lc) return;
  // Set only once a level is known to exist, and held until nextStep ends, so a second press
  // during its wait adds no gems and skips no level.
  getcoin = true;
  UIController* ui = UIController::instace;
  toast(Texts::format("common.coins_earned", {Utils::GetNumberAroundString(lc->coin)}), true);
  if (ui && ui->panelMoney) ui->panelMoney->AnimatedFrom(btn_next);
  const bool win = isWin;
  if (win) {
    lc->model().AddGems(levelGems(*lc), txt_gem ? txt_gem->gameObject() : nullptr);
  }
  // The finished level's number is passed in now, because nextStep may raise level_unlock before
  // it uses the number.
  startRoutine(nextStep(win, PrefData::level_unlock() + 1));
}

Routine WinPopup::nextStep(bool win, int L) {
  co_await wait(0.6);
  LevelControl* lc = LevelControl::instance;
  if (!lc) co_return;
  // Winning a bonus level leaves the unlocked level where it was.
  if (win && !LevelBonus::instance) PrefData::set_level_unlock(PrefData::level_unlock() + 1);
  // level_unlock is a 0-based index: with 30 levels it stops at 29, so winning the last level
  // loads that level again.
  if (win && PrefData::level_unlock() >= LevelControl::levelCount) PrefData::set_level_unlock(LevelControl::levelCount - 1);
  if (LevelBonus::instance) LevelBonus::instance->gameObject()->setActive(false);
  UIController* ui = UIController::instace;
  // Only a loss from level number 4 on leads to the bonus-level offer, and only if that popup
  // exists; other results load the level directly.
  if (win || L < 4 || !ui || !ui->bonusLevelPopup)
    lc->LoadLevel(PrefData::level_unlock());
  else
    ui->bonusLevelPopup->Show();
  Hide();
  getcoin = false;
}

void WinPopup::Hide() { gameObject()->setActive(false); }
