#pragma once
// The gem counter of the HUD: counts its label to a new total over 1 s.
#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class PanelGem : public engine::Component {
 public:
  engine::Text* txt_gem = nullptr;
  int32_t pre_gem = 0;
  void CountCoin(int32_t total);
};
