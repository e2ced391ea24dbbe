#pragma once
// Presents a newly reached tier with its display model, stats and name, and offers four times the
// larger unit price in coins for a video, as often as the player likes while it is open.
// data of Show: std::vector<int> {kind (1 human, 0 animal), tier index}.
#include <cstdint>
#include <vector>

#include "engine/routines/Routine.h"
#include "foundation/Popup.h"

namespace engine {
class Text;
}
struct AnimalLevelData;

class NewLevelPopup : public Popup {
 public:
  static constexpr const char* kShowState = "Northern Soul Spin Combo";

  const AnimalLevelData* animalLevelData = nullptr;
  engine::Text *txt_damage = nullptr, *txt_hp = nullptr, *txt_name = nullptr, *txt_add_coin = nullptr;
  std::vector<engine::GameObject*> animals, humans;  // one display model per tier
  int64_t coin_add_video = 0;
  std::vector<int> shown;  // the data of the last opening

  void Show(std::any data = {}) override;
  void ShowAddCoin();
  void Hide() override;

 private:
  engine::Routine priceLater();
};
