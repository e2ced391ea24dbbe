/*
 * Sells a set of units for coins or for a video. OnEnable fixes price_coin, and Claim tests the
 * wallet against that same figure before it charges, so the player pays the price shown.
 */
#include "meta/Only1TimePopup.h"

#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "foundation/Utils.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "meta/MetaActions.h"
#include "meta/PanelMoney.h"
#include "meta/UIController.h"

void Only1TimePopup::OnEnable() {
  price_coin = 2 * meta::maxPrice();
  if (txt_price) txt_price->text = Utils::GetNumberAroundString(price_coin);
}

// Each opening sells once: a second tap while the popup closes does nothing.
void Only1TimePopup::Claim() {
  if (!acceptsActions()) return;
  if (PrefData::long_coin() < price_coin) {
    meta::toast(engine::tr("toast.not_enough_coins"), false);
    return;
  }
  meta::payCoins(-price_coin);
  if (LevelControl::instance) LevelControl::instance->UpdatePrice();
  meta::logResource(orvex::FlowType::Sink, "only_1_time", "coin", price_coin);
  // The delayed placements are linked to the level controller and not to this popup, so hiding it
  // right away does not cancel them.
  meta::grantUnits(reward);
  Hide();
}

void Only1TimePopup::ClaimByVideo() {
  if (!acceptsActions()) return;
  meta::watchVideo(this, AdsAdapter::where::btn_one1time, [this] {
    meta::grantUnits(reward);
    Hide();
  });
}
