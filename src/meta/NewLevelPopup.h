#pragma once
// Presents a newly reached tier: data is {kind (1 human, 0 animal), evolution}.
#include <vector>

#include "foundation/Popup.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class NewLevelPopup : public Popup {
 public:
  std::vector<int> shown;  // the data of the last opening
  engine::Image* img_icon = nullptr;  // shows the unit's picture ("animal_e3", "human_e5", ...)
  engine::Text* txt_tier = nullptr;   // its tier, "e3"
  void Show(std::any data = {}) override;
};
