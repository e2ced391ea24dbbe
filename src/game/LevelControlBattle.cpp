// LevelControl: the start of a battle and the presentation of its end.
#include "ads/AdsAdapter.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/text/Texts.h"
#include "game/GridSelection.h"
#include "game/LevelBonus.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/NotiPopup.h"
#include "meta/UIController.h"
#include "meta/WinPopup.h"
#include "units/Ally.h"
#include "units/Enemy.h"
#include "units/Tutorial.h"

using namespace engine;

// The battle view looks down on the field.
static constexpr Vec3 kBattleCameraEuler{60, 0, 0};

static void toast(const std::string& text) {
  if (UIController::instace && UIController::instace->NotiPopup) UIController::instace->NotiPopup->ShowNoti(text, false);
}

void LevelControl::StartBattle() {
  if (tutorial && !tutorial->CompleteTutorial()) {
    toast(tr("toast.follow_hand"));
    return;
  }
  if (allies.empty()) {
    toast(tr(LevelBonus::instance && !LevelBonus::instance->merged ? "toast.merge_all" : "toast.drop_ally"));
    return;
  }
  battle_started = true;
  for (Ally* a : std::vector<Ally*>(allies)) a->StartAttack();
  total_enemy_hp = 0;
  for (Enemy* e : std::vector<Enemy*>(enemies)) {
    e->StartAttack();
    total_enemy_hp += e->hp;
  }
  if (start_ui) start_ui->setActive(false);
  if (btn_summon) btn_summon->setActive(false);
  if (grid) grid->StartFight();
  if (camera) {
    tween::move(*camera, kBattleCameraPosition, 1.0);
    tween::rotate(*camera, kBattleCameraEuler, 1.0);
  }
  std::string n = std::to_string(PrefData::level_unlock() + 1);
  AdsAdapter::LogAFAndFB("level_start_" + n, n, n);
}

// With three keys held the lucky box comes first; otherwise wait `otherwise` seconds.
static Routine luckyBoxFirst(double otherwise) {
  if (LuckyBoxPopup::key_count() == 3) {
    co_await wait_unscaled(1.0);
    UIController* ui = UIController::instace;
    if (ui) ui->ShowLuckyBox();
    if (ui && ui->luckyBoxPopup) {
      Ref<GameObject> box(ui->luckyBoxPopup->gameObject());
      auto closed = [box] { return !box || !box->activeSelf(); };  // named: see Routine.h
      co_await until(closed);
    }
  } else if (otherwise > 0) {
    co_await wait_unscaled(otherwise);
  }
}

Routine LevelControl::IEShowWin() {
  co_await luckyBoxFirst(2.5);
  if (UIController::instace && UIController::instace->winPopup) UIController::instace->winPopup->Show(true);
  else WinPopup::isWin = true;
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->win, 1);
}

Routine LevelControl::IEShowLose() {
  co_await luckyBoxFirst(0);
  if (UIController::instace && UIController::instace->winPopup) UIController::instace->winPopup->Show(false);
  else WinPopup::isWin = false;
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->lose, 1);
}
