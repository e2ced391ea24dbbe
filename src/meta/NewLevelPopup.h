#pragma once
// Presents a newly reached tier: data is {kind (1 human, 0 animal), evolution}.
#include <vector>

#include "foundation/Popup.h"

class NewLevelPopup : public Popup {
 public:
  std::vector<int> shown;  // the data of the last opening
  void Show(std::any data = {}) override;
};
