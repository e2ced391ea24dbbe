#pragma once
// The gem counter of the HUD: the coin panel's twin for the 32-bit gem wallet.
#include "meta/WalletPanel.h"

class PanelGem : public WalletPanel {
 public:
  void Init() override;

 protected:
  int64_t storedTotal() const override;
};
