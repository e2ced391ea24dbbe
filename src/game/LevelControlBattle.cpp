// LevelControl: the start of a battle, the moment it is decided, and the presentation of its end.
#include "ads/AdsAdapter.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Texts.h"
#include "engine/tween/Tween.h"
#include "game/GridSelection.h"
#include "game/LevelBonus.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"
#include "units/Ally.h"
#include "units/Enemy.h"
#include "units/Tutorial.h"

using namespace engine;

// The battle view looks down on the field.
static constexpr Vec3 kBattleCameraEuler{60, 0, 0};

void LevelControl::StartBattle() {
  if (tutorial && !tutorial->CompleteTutorial()) {
    model_->Notify(tr("toast.follow_hand"), false);
    return;
  }
  if (allies.empty()) {
    model_->Notify(tr(LevelBonus::instance && !LevelBonus::instance->merged ? "toast.merge_all" : "toast.drop_ally"), false);
    return;
  }
  model_->BeginFight();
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

// Runs as the model decides the battle, before the unit that emptied its registry is listed dead.
void LevelControl::onLevelEnded(::winstatus result) {
  if (result == ::winstatus::lose) {
    end_enemy_hp = 0;
    auto copy = enemies;
    for (Enemy* e : copy) {
      e->Victory();
      if (!e->dead) end_enemy_hp += e->curhp;
    }
    if (LevelBonus::instance && gold_level_bonus) gold_level_bonus->Play();
    Ref<LevelControl> self(this);
    tween::delayedCall(2.5, [self] {
      if (LevelControl* lc = self.get(); lc && lc->gameObject()->activeInHierarchy()) lc->startRoutine(lc->IEShowLose());
    }, true);
  } else if (result == ::winstatus::win) {
    auto copy = allies;
    for (Ally* a : copy) a->Victory();
    if (LevelBonus::instance && gold_level_bonus) gold_level_bonus->Play();
    Ref<LevelControl> self(this);
    tween::delayedCall(0.5, [self] {
      if (LevelControl* lc = self.get(); lc && lc->win_par) lc->win_par->Play();
    }, true);
    startRoutine(IEShowWin());
  }
}

// With three keys held the lucky box comes first; otherwise wait `otherwise` seconds.
static Routine luckyBoxFirst(LevelModel& model, double otherwise) {
  if (LevelModel::keys() == 3) {
    co_await wait_unscaled(1.0);
    level_events::LuckyBoxDue due;
    model.events.publish(due);
    if (due.box) {
      Ref<GameObject> box(due.box);
      auto closed = [box] { return !box || !box->activeSelf(); };  // named: see Routine.h
      co_await until(closed);
    }
  } else if (otherwise > 0) {
    co_await wait_unscaled(otherwise);
  }
}

// The result popup records the outcome when it opens; without one it is recorded here.
static void showResult(LevelModel& model, bool win) {
  level_events::ResultDue due{win};
  model.events.publish(due);
  if (!due.shown) LevelModel::last_battle_won = win;
}

Routine LevelControl::IEShowWin() {
  std::shared_ptr<LevelModel> model = model_;
  co_await luckyBoxFirst(*model, 2.5);
  showResult(*model, true);
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->win, 1);
}

Routine LevelControl::IEShowLose() {
  std::shared_ptr<LevelModel> model = model_;
  co_await luckyBoxFirst(*model, 0);
  showResult(*model, false);
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->lose, 1);
}
