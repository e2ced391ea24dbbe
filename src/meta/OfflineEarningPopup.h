#pragma once
// Coins for the time away (placeholder until its contents are built).
// data of Show: int64_t, the minutes away. Closing it lets the start-up popups open.
#include "foundation/Popup.h"

class OfflineEarningPopup : public Popup {
 public:
  void Hide() override;
};
