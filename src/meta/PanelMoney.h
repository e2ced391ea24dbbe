#pragma once
// The coin counter of the HUD: counts its label up or down to a new total over 1 s.
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class PanelMoney : public engine::Component {
 public:
  engine::Text* txt_coin = nullptr;
  int64_t pre_coin = 0;  // the value the label shows

  void CountCoin(int64_t total);
};
