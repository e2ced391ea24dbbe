/*
 * Offers a bonus level and loads a level on the way out. The video path ends in GoBonusLevelFree,
 * which loads the level itself and sets hideByGoLevel so that Hide does not load a second time.
 * The first exit sets closing_, which blocks further ones until OnEnable resets both flags.
 */
#include "meta/BonusLevelPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/text/Texts.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "meta/NotiPopup.h"
#include "meta/UIController.h"
#include "meta/VideoOffer.h"

void BonusLevelPopup::OnEnable() {
  hideByGoLevel = false;
  closing_ = false;
  // Without a LevelControl the video button is shown.
  const bool free = LevelControl::instance && LevelControl::instance->play_bonus_level_count == 0;
  if (btn_go_free) btn_go_free->setActive(free);
  if (btn_go_by_video) btn_go_by_video->setActive(!free);
}

void BonusLevelPopup::GoBonusLevelFree() {
  if (closing_) return;
  if (LevelControl* lc = LevelControl::instance) {
    // The level index is the same as for a replay, so this flag marks the load as the bonus one
    // and has to be set first.
    lc->go_level_bonus = true;
    lc->LoadLevel(PrefData::level_unlock());
  }
  // Must come before Hide(), which reads it.
  hideByGoLevel = true;
  Hide();
}

void BonusLevelPopup::GoBonusLevelByVideo() {
  if (closing_) return;
  watchVideo<BonusLevelPopup>(
      this, AdsAdapter::where::rw_go_bonus_level, [](BonusLevelPopup& p) { p.GoBonusLevelFree(); },
      [](BonusLevelPopup&) {
        if (UIController::instace && UIController::instace->NotiPopup)
          UIController::instace->NotiPopup->ShowNoti(engine::tr("common.video_failed"), false);
      });
}

void BonusLevelPopup::Hide() {
  if (closing_) return;
  closing_ = true;
  Popup::Hide();
  if (!hideByGoLevel && LevelControl::instance) LevelControl::instance->LoadLevel(PrefData::level_unlock());
}
