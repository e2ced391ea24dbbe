// LevelControl: the tier-1 prices and which buy buttons show.
#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/text/Texts.h"
#include "engine/ui/Graphic.h"
#include "foundation/Saturating.h"
#include "foundation/Utils.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"

using namespace engine;

// A null object is skipped, so a button or icon that is not set needs no check at the call sites.
static void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// Computes both tier-1 prices from the best tier reached and the number of units spawned so far,
// then redraws whatever depends on them. The prices go to the model first, because the labels and
// UpdateButtonBuy read price_animal and price_human afterwards.
void LevelControl::UpdatePrice() {
  int32_t a = PrefData::animal_level(), h = PrefData::human_level();
  int32_t L = PrefData::level_unlock();
  // Progress makes units dearer as if the best tier were higher: at level_unlock 11 the bonus is
  // 2, so an animal_level of 3 is priced as tier 5.
  int32_t bonus = L >= 21 ? 3 : L >= 11 ? 2 : L >= 8 ? 1 : 0;
  a += bonus;
  h += bonus;
  // With tier 5 and n = 4 the price is 32 + 20 * 16 = 352, before rounding.
  auto price = [](int32_t tier, int32_t n) {
    // 2^tier as a single-precision float, then 64-bit (tiers are at most 15 + 3, so it is exact);
    // 20 n^2 and the sum saturate, and the price stops at kMaxUnitPrice.
    int64_t power = static_cast<int64_t>(std::pow(2.0f, static_cast<float>(tier)));
    int64_t sq = saturatingMul(saturatingMul(int64_t{n}, int64_t{n}), int64_t{20});
    return std::min(saturatingAdd(power, sq), kMaxUnitPrice);
  };
  int64_t animal = price(a, PrefData::animal_spawn_count());
  int64_t human = price(h, PrefData::human_spawn_count());
  // With exactly one animal counted the formula is overridden, and the next animal costs 2 before
  // rounding.
  if (PrefData::animal_spawn_count() == 1) animal = 2;
  // The HUD's add-coins offer follows the prices.
  model_->SetPrices(Utils::GetNumberAround(animal), Utils::GetNumberAround(human));
  if (txt_animal) txt_animal->text = Utils::GetNumberAroundString(price_animal);
  if (txt_human) txt_human->text = Utils::GetNumberAroundString(price_human);
  int64_t c = PrefData::long_coin();
  // Picks the larger bundle the coins cover: with 5000 coins and a unit price of 100 the label
  // shows 4800, since 640 units would cost 64000. Below 48 prices the old text stays, which does
  // not show because UpdateButtonBuy hides that button.
  auto bigLabel = [c](Text* label, int64_t p) {
    if (!label) return;
    if (c >= 640 * p)
      label->text = Utils::GetNumberAroundString(640 * p);
    else if (c >= 48 * p)
      label->text = Utils::GetNumberAroundString(48 * p);
  };
  bigLabel(txt_human2, price_human);
  bigLabel(txt_animal2, price_animal);
  UpdateButtonBuy();
}

// Chooses the visible buttons from the coins, the prices and the free cells. It must run again
// after any of these change.
void LevelControl::UpdateButtonBuy() {
  setActive(txt_all_positio_filled, false);
  if (PrefData::level_unlock() <= 1 && PrefData::animal_level() == 1 && PrefData::human_level() == 1) {
    for (GameObject* o : {buy_animal, notbuy_animal, buy_human, notbuy_human, buy_animal2, buy_human2}) setActive(o, false);
    return;
  }
  int64_t c = PrefData::long_coin();
  // The thresholds match those of the labels in UpdatePrice. The two icons are switched as a pair
  // because buyForCoins reads the tier-7 icon to decide which tier is sold and at what multiple.
  auto side = [c](int64_t p, GameObject* buy, GameObject* notbuy, GameObject* i4, GameObject* i7, GameObject* buy2) {
    bool big = false;
    if (c < p) {
      setActive(buy, false);
      setActive(notbuy, true);
    } else {
      setActive(buy, true);
      setActive(notbuy, false);
      if (c >= 640 * p) {
        setActive(i4, false);
        setActive(i7, true);
        big = true;
      } else if (c >= 48 * p) {
        setActive(i4, true);
        setActive(i7, false);
        big = true;
      }
    }
    setActive(buy2, big);
  };
  side(price_animal, buy_animal, notbuy_animal, i_animal4, i_animal7, buy_animal2);
  side(price_human, buy_human, notbuy_human, i_human4, i_human7, buy_human2);
  // Comes last so that a full grid overrides the buttons that side has just shown.
  if (GetGridAvailable().empty()) deactiveIfAllPositionFilled();
}

void LevelControl::deactiveIfAllPositionFilled() {
  for (GameObject* o : {buy_animal, notbuy_animal, buy_human, notbuy_human, buy_animal2, buy_human2}) setActive(o, false);
  setActive(txt_all_positio_filled, true);
}
