#pragma once
// The gift: a large, level-dependent sum of coins for a rewarded video.
// data of Show: nothing (the amount from the formula) or an int64_t amount.
#include <cstdint>
#include <vector>

#include "foundation/Popup.h"

namespace engine {
class Text;
class ParticleSystem;
}  // namespace engine

class GiftPopup : public Popup {
 public:
  engine::Text* txt_coin = nullptr;
  int64_t coin = 0;  // the offered amount
  engine::ParticleSystem* par = nullptr;

  void Show(std::any data = {}) override;
  void ClickReward();

  // The amount before rounding, with u = level_unlock, h and a the best tiers, s the animals ever
  // added and winChains the results of this run's battles (true = won), oldest first:
  //   b x 2^h x 16 x 2^a + floor(sqrt(u x s)) x 64 u^2, in single precision,
  // b from the level plus a bonus for the losses at the end of winChains.
  static int64_t Amount(int32_t u, int32_t h, int32_t a, int32_t s, const std::vector<bool>& winChains);
};
