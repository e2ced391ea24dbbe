#pragma once
// Presents a map picture. data of Show: int, the map index.
#include <vector>

#include "foundation/Popup.h"

class NewMapPopup : public Popup {
 public:
  std::vector<engine::GameObject*> maps;  // the map pictures
  static int map_index;

  void Show(std::any data = {}) override;
};
