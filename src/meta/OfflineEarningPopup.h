#pragma once
// Coins for the time away: an eighth of the larger unit price below a full day, three times it
// from 1440 minutes on; the amount does not grow beyond that one step. Claim pays it, the video
// claim four times it. Closing it (any way) lets the other start-up popups open.
// data of Show: int64_t, the minutes away.
#include <cstdint>

#include "foundation/Popup.h"

namespace engine {
class Text;
}

class OfflineEarningPopup : public Popup {
 public:
  engine::Text* txt_coin = nullptr;
  int64_t coin = 0;  // the offered amount

  void Show(std::any data = {}) override;
  void Claim();
  void ClaimX2();
  void Hide() override;

  static int64_t Earning(int64_t minutes, int64_t priceAnimal, int64_t priceHuman);
};
