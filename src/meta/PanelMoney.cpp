#include "meta/PanelMoney.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"

void PanelMoney::CountCoin(int64_t total) {
  engine::tween::kill(this);
  engine::tween::to<int64_t>([this] { return pre_coin; },
                             [this](int64_t v) {
                               pre_coin = v;
                               if (txt_coin) txt_coin->text = Utils::GetNumberAroundString(v);
                             },
                             total, 1.0)
      .target(this)
      .link(gameObject());
}
