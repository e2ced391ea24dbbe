#include "meta/PanelGem.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"

void PanelGem::CountCoin(int32_t total) {
  engine::tween::kill(this);
  engine::tween::to<int32_t>([this] { return pre_gem; },
                             [this](int32_t v) {
                               pre_gem = v;
                               if (txt_gem) txt_gem->text = Utils::GetNumberAroundString(v);
                             },
                             total, 1.0)
      .target(this)
      .link(gameObject());
}
