#include "meta/NewLevelPopup.h"

void NewLevelPopup::Show(std::any data) {
  if (auto* v = std::any_cast<std::vector<int>>(&data)) shown = *v;
  Popup::Show(data);
}
