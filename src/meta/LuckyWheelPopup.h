#pragma once
// The lucky wheel of coin and key prizes (placeholder until its contents are built).
// data of Show: bool, true when the opening offers a free spin.
#include "foundation/Popup.h"

class LuckyWheelPopup : public Popup {
 public:
  // Engine run time of the last free spin of this run; 0 until then.
  static double spin_at;
};
