#pragma once
// The lucky box: a grid of closed chests, each hiding a coin amount dealt anew every time the popup
// becomes active. One key opens one chest; a rewarded video refills the keys to 3.
// Keys are stored under "key_count" and every writer keeps them within 0..3.
#include <cstdint>
#include <vector>

#include "foundation/Popup.h"

namespace engine {
class Text;
}

class LuckyBoxPopup : public Popup {
 public:
  static int32_t key_count();
  static void set_key_count(int32_t value);

  std::vector<engine::GameObject*> arrayKeys;  // three indicators; child 0 of each = spent-key overlay
  std::vector<engine::GameObject*> chestImg;   // the closed chest of each box
  std::vector<engine::GameObject*> coinImg;    // the opened chest of each box; its length = boxes
  std::vector<engine::Text*> cointTxt;         // the amount label of each box
  std::vector<int64_t> coin_rewards;           // the hidden amounts of this opening

  void OnEnable() override;
  void OpenBox(int index);
  void GetKeysADS();
  void DisplayKeys();
  void UpdateButton(int index);

  // The amount of one box: r x min(A, H), r uniform in 1..4, from the current unit prices.
  static int64_t DrawAmount(int64_t priceAnimal, int64_t priceHuman);
};
