/*
 * Supplies the shared wallet panel with the coin total from PrefData.
 */
#include "meta/PanelMoney.h"

#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"
#include "game/PrefData.h"

int64_t PanelMoney::storedTotal() const { return PrefData::long_coin(); }

void PanelMoney::Init() {
  if (currency == ::currency::coin && txtCoin) txtCoin->text = Utils::GetNumberAroundString(PrefData::long_coin());
}
