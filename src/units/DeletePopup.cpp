/*
 * Offers one ally for deletion and, on confirmation, hands it to the level. Show must come first,
 * since it sets the ally that Confirm passes on and then clears.
 */
#include "units/DeletePopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Utils.h"
#include "game/LevelModel.h"
#include "units/Ally.h"

void DeletePopup::Show(std::any data) {
  Popup::Show(data);
  // The pointer form of any_cast yields null for empty or differently typed data, and the popup
  // then closes.
  Ally* const* a = std::any_cast<Ally*>(&data);
  ally = a ? *a : nullptr;
  if (!ally) {
    gameObject()->setActive(false);
    return;
  }
  const auto& icons = ally->animalType == animal_type::human ? humans : animals;
  size_t tier = static_cast<size_t>(ally->evolution);
  if (img_icon && tier < icons.size()) img_icon->sprite = icons[tier];
}

void DeletePopup::Confirm() {
  if (ally && model) model->WantDelete(ally);
  ally = nullptr;
  Hide();
}

void ButtonCollider::OnPointerDown(engine::PointerEventData&) {
  if (Utils::IsPointerOverUIElement()) return;
  if (onClick) onClick();
}
