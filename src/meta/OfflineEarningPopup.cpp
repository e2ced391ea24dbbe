/*
 * Turns minutes away into one coin offer and pays it directly or, fourfold, after a video. Show
 * fixes coin from the prices of that moment, and both claims pay from this field before they close
 * through Hide, which also clears the controller's waiting flag.
 */
#include "meta/OfflineEarningPopup.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"
#include "game/LevelControl.h"
#include "meta/MetaActions.h"
#include "meta/UIController.h"

int64_t OfflineEarningPopup::Earning(int64_t minutes, int64_t priceAnimal, int64_t priceHuman) {
  // Integer division drops the remainder: prices of 800 and 1607 give 200.
  if (minutes < 1440) return std::max(priceAnimal, priceHuman) / 8;
  return std::max(priceAnimal * LevelControl::bonus_price4, priceHuman * LevelControl::bonus_price4) / 16;
}

void OfflineEarningPopup::Show(std::any data) {
  Popup::Show(data);
  int64_t minutes = 0;
  // any_cast needs the exact type, so int64_t and int are tried in turn; other data counts as 0
  // minutes.
  if (const int64_t* m = std::any_cast<int64_t>(&data))
    minutes = *m;
  else if (const int* i = std::any_cast<int>(&data))
    minutes = *i;
  LevelControl* lc = LevelControl::instance;
  coin = Earning(minutes, lc ? lc->price_animal : 0, lc ? lc->price_human : 0);
  if (txt_coin) txt_coin->text = Utils::GetNumberAroundString(coin);
}

// Each opening pays once: a second tap while the popup closes does nothing.
void OfflineEarningPopup::Claim() {
  if (!acceptsActions()) return;
  meta::payCoins(coin, main ? main->gameObject() : nullptr);
  Hide();
}

void OfflineEarningPopup::ClaimX2() {
  if (!acceptsActions()) return;
  meta::watchVideo(this, AdsAdapter::where::offline_earning, [this] {
    meta::payCoins(4 * coin, main ? main->gameObject() : nullptr);
    Hide();
  });
}

void OfflineEarningPopup::Hide() {
  if (UIController::instace) UIController::instace->waiting_for_show_offline_earning = false;
  Popup::Hide();
}
