#pragma once
// The result popup of a battle.
#include "foundation/Popup.h"

class WinPopup : public Popup {
 public:
  // The result the popup was last shown with; true at the start of every run.
  static bool isWin;
};
