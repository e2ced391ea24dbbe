/*
 * Supplies the shared wallet panel with the gem total from PrefData.
 */
#include "meta/PanelGem.h"

#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"
#include "game/PrefData.h"

int64_t PanelGem::storedTotal() const { return PrefData::gem(); }

void PanelGem::Init() {
  if (txtCoin) txtCoin->text = Utils::GetNumberAroundString(PrefData::gem());
}
