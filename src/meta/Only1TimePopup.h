#pragma once
// The one-time offer: a fixed set of units for twice the larger unit price, or for a video. The
// popup closes at once; the units follow one every 0.1 s onto free cells.
#include <cstdint>

#include "foundation/Popup.h"
#include "meta/DailyRewardItem.h"

namespace engine {
class Text;
}

class Only1TimePopup : public Popup {
 public:
  int64_t price_coin = 0;
  DailyRewardItem reward;  // the units offered, a scene value
  engine::Text* txt_price = nullptr;

  void OnEnable() override;
  void Claim();
  void ClaimByVideo();
};
