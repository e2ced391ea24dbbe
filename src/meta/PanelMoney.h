#pragma once
// The coin counter of the HUD (a 64-bit wallet): counts its label up or down to a new total over 1 s
// and flies coins into its icon. Whoever changes the wallet writes PrefData first.
#include "meta/WalletPanel.h"

enum class currency { coin = 0, star = 1 };

class PanelMoney : public WalletPanel {
 public:
  // Which wallet the label shows at start; a `star` panel keeps its scene text until a count.
  ::currency currency = ::currency::coin;

  void Init() override;

 protected:
  int64_t storedTotal() const override;
};
