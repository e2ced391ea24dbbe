#pragma once
// Confirms the deletion of one unit, showing its tier's icon.
#include <functional>
#include <string>
#include <vector>

#include "foundation/Popup.h"

namespace engine {
class Image;
}
class Ally;

class LevelModel;

class DeletePopup : public Popup {
 public:
  LevelModel* model = nullptr;  // the level the unit is deleted from (handed by the game scene)
  std::vector<std::string> animals, humans;  // icon per tier (evolution index)
  engine::Image* img_icon = nullptr;
  Ally* ally = nullptr;

  // data: the Ally* offered for deletion.
  void Show(std::any data = {}) override;
  void Confirm();
};

// Turns an object with a collider into a tappable button (presses over UI elements are ignored).
class ButtonCollider : public engine::Component {
 public:
  std::function<void()> onClick;
  void OnPointerDown(engine::PointerEventData&) override;
};
