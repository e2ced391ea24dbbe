/*
 * Settles a coin gift when the popup shows and pays it once a rewarded video completes. Show takes
 * the amount from its data or lets Amount work it out from saved progress and the latest run of
 * losses, then keeps the rounded figure in coin. ClickReward pays and logs that same field, so the
 * label, the payout and the log agree.
 */
#include "meta/GiftPopup.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "meta/MetaActions.h"
#include "meta/WinPopup.h"

namespace {
int32_t levelBase(int32_t u) {
  if (u <= 4) return 2;
  if (u <= 9) return 3;
  if (u <= 14) return 6;
  if (u <= 19) return 12;
  if (u == 20) return 18;
  if (u == 21) return 25;
  return 15;
}
// The test for 10 or more losses comes before the lookup because kBonus ends at index 9.
int32_t streakBonus(size_t losses) {
  static const int32_t kBonus[] = {0, 0, 3, 5, 8, 12, 18, 24, 30, 40};
  return losses >= 10 ? 50 : kBonus[losses];
}
}  // namespace

int64_t GiftPopup::Amount(int32_t u, int32_t h, int32_t a, int32_t s, const std::vector<bool>& chains) {
  int32_t b = levelBase(u);
  size_t losses = 0;
  // Walks back from the newest battle to the last win: {true, false, false} counts 2 losses, which
  // add 3 to b.
  for (auto it = chains.rbegin(); it != chains.rend() && !*it; ++it) ++losses;
  b += streakBonus(losses);
  // With u = 4, h = 1, a = 1, s = 9 and no losses: b = 2, P = 2 x 16 x 2 = 64, root = 6, u2 =
  // 1024, so the result is 128 + 6144 = 6272.
  const int64_t P = static_cast<int64_t>(std::pow(2.0f, static_cast<float>(h)) * 16.0f * std::pow(2.0f, static_cast<float>(a)));
  const int32_t us = static_cast<int32_t>(static_cast<int64_t>(u) * s);
  const int32_t root = static_cast<int32_t>(std::floor(std::sqrt(std::max(0.0f, static_cast<float>(us)))));
  const int32_t u2 = static_cast<int32_t>(64LL * u * u);
  const int64_t Q = static_cast<int64_t>(root) * u2;
  return static_cast<int64_t>(static_cast<float>(b) * static_cast<float>(P) + static_cast<float>(Q));
}

void GiftPopup::Show(std::any data) {
  Popup::Show(data);
  int64_t amount = 0;
  // The cast matches the exact type, so a plain int in data counts as no amount and the formula
  // applies.
  if (const int64_t* given = std::any_cast<int64_t>(&data)) {
    amount = *given;
  } else {
    amount = Amount(PrefData::level_unlock(), PrefData::human_level(), PrefData::animal_level(),
                    PrefData::animal_spawn_count(), WinPopup::win_chains);
  }
  coin = Utils::GetNumberAround(amount);
  if (txt_coin) txt_coin->text = Utils::GetNumberAroundString(coin);
}

void GiftPopup::ClickReward() {
  if (!acceptsActions()) return;  // closing after its payout
  meta::watchVideo(this, AdsAdapter::where::rw_claim_gift_popup, [this] {
    meta::payCoins(coin, main ? main->gameObject() : nullptr);
    meta::logResource(orvex::FlowType::Source, "open_gift_popup", "coin", coin);
    if (par) par->Play();
    if (LevelControl::instance) LevelControl::instance->UpdatePrice();
    Hide();
  });
}
