#include "meta/WinPopup.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"
#include "game/AnimalLevelData.h"
#include "game/LevelBonus.h"
#include "game/LevelControl.h"
#include "game/LevelData.h"
#include "game/PrefData.h"
#include "meta/NotiPopup.h"
#include "meta/PanelGem.h"
#include "meta/UIController.h"

using namespace engine;

bool WinPopup::isWin = true;

static void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

void WinPopup::Show(std::any data) {
  const bool* w = std::any_cast<bool>(&data);
  ShowResult(w ? *w : false);
}

void WinPopup::ShowResult(bool win) {
  Popup::Show({});
  setActive(btn_next_lose_lv3, false);
  LevelControl* lc = LevelControl::instance;
  if (!lc) return;
  lc->coin = Utils::GetNumberAround(lc->coin);
  isWin = win;
  int L = lc->cur_level;
  if (win && txt_gem && lc->level_data && L >= 1 && static_cast<size_t>(L) <= lc->level_data->levels.size())
    txt_gem->text = std::to_string(lc->level_data->levels[static_cast<size_t>(L - 1)].gem);
  for (Text* t : txt_coin_levels) t->text = "+" + Utils::GetNumberAroundString(lc->coin);
  setActive(win_obj, win);
  setActive(lose_obj, !win);
  getcoin = false;
  stopAllRoutines();
  if (win || L > 2) {
    startRoutine(revealNext());
  } else {
    setActive(btn_next, false);
    setActive(btn_next_lose_lv3, true);
  }
}

Routine WinPopup::revealNext() {
  setActive(btn_next, false);
  co_await wait(3.5);
  if (!btn_next) co_return;
  btn_next->transform().setLocalScale({0.8f, 0.8f, 0.8f});
  btn_next->setActive(true);
  if (txt_next) txt_next->text = "不,谢谢";
  if (btn_next->transform().childCount() > 0) btn_next->transform().getChild(0)->gameObject()->setActive(false);
  tween::scale(btn_next->transform(), Vec3::one(), 1.0);
}

void WinPopup::Next() {
  if (getcoin) return;
  getcoin = true;
  LevelControl* lc = LevelControl::instance;
  if (!lc) return;
  UIController* ui = UIController::instace;
  if (ui && ui->NotiPopup) ui->NotiPopup->ShowNoti("+" + Utils::GetNumberAroundString(lc->coin) + " 硬币", true);
  bool win = isWin;
  int L = lc->cur_level;
  if (win && lc->level_data && L >= 1 && static_cast<size_t>(L) <= lc->level_data->levels.size()) {
    PrefData::set_gem(PrefData::gem() + lc->level_data->levels[static_cast<size_t>(L - 1)].gem);
    if (ui && ui->panelGem) ui->panelGem->CountCoin(PrefData::gem());
  }
  startRoutine(nextStep(win, L));
}

Routine WinPopup::nextStep(bool win, int levelNumber) {
  co_await wait(0.6);
  LevelControl* lc = LevelControl::instance;
  if (!lc) co_return;
  if (win && !LevelBonus::instance) PrefData::set_level_unlock(PrefData::level_unlock() + 1);
  if (win && PrefData::level_unlock() >= LevelControl::levelCount) PrefData::set_level_unlock(LevelControl::levelCount - 1);
  if (LevelBonus::instance) LevelBonus::instance->gameObject()->setActive(false);
  // The bonus-level offer after a loss from level 4 on is not built yet: the level is replayed.
  (void)levelNumber;
  lc->LoadLevel(PrefData::level_unlock());
  Hide();
  getcoin = false;
}
