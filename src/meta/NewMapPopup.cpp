#include "meta/NewMapPopup.h"

#include "engine/scene/GameObject.h"

int NewMapPopup::map_index = 0;

void NewMapPopup::Show(std::any data) {
  Popup::Show(data);
  const int* i = std::any_cast<int>(&data);
  map_index = i ? *i : 0;
  // Only the chosen picture shows; an index without a picture shows none.
  for (size_t k = 0; k < maps.size(); ++k)
    if (maps[k]) maps[k]->setActive(static_cast<int>(k) == map_index);
}
