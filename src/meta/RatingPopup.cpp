/*
 * Star k lights when its index is below the chosen number, and that stored number alone decides
 * which way the confirm step goes.
 */
#include "meta/RatingPopup.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "game/PrefData.h"
#include "meta/MetaActions.h"

using namespace engine;

std::string RatingPopup::store_url;

void RatingPopup::OnEnable() {
  if (txt_title) txt_title->text = Texts::format("rating.title", {Application::productName()});
}

void RatingPopup::SelectStar(int n) {
  count = n;
  for (size_t k = 0; k < stars.size(); ++k)
    if (stars[k]) stars[k]->setActive(static_cast<int>(k) < n);
  if (hand) hand->setActive(false);
}

void RatingPopup::RateUs() {
  // count is 0 until a star is pressed, so confirming without a choice takes the thank-you branch
  // too.
  if (count < 4) {
    meta::toast(tr("toast.thank_you"), true);
  } else if (store_url.empty()) {
    Log::warning("No store-page address is set (--store-url): the store page is not opened");
  } else {
    Application::openURL(store_url + Application::identifier());
  }
  PrefData::set_rated(true);
  Hide();
}
