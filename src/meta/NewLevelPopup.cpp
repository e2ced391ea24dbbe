#include "meta/NewLevelPopup.h"

#include <string>

#include "engine/ui/Graphic.h"

void NewLevelPopup::Show(std::any data) {
  if (auto* v = std::any_cast<std::vector<int>>(&data)) shown = *v;
  if (shown.size() >= 2) {
    std::string tier = "e" + std::to_string(shown[1] + 1);
    if (img_icon) img_icon->sprite = std::string(shown[0] == 1 ? "human_" : "animal_") + tier;
    if (txt_tier) txt_tier->text = tier;
  }
  Popup::Show(data);
}
