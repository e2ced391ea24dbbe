#pragma once
// The bonus-level offer after a defeat from level 4 on: free on the first offer since the scene
// started, then for a rewarded video. Declining it replays the lost level.
#include "foundation/Popup.h"

class BonusLevelPopup : public Popup {
 public:
  engine::GameObject* btn_go_by_video = nullptr;
  engine::GameObject* btn_go_free = nullptr;
  bool hideByGoLevel = false;  // closing because the player entered the bonus level

  void OnEnable() override;
  void GoBonusLevelFree();
  void GoBonusLevelByVideo();
  // Closes; unless the bonus level was entered, the lost level is loaded again.
  void Hide() override;

 private:
  bool closing_ = false;  // a second press during the closing animation loads nothing more
};
