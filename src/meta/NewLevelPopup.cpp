/*
 * Presents one unit model with its stats and offers coins for a video. Show picks the model and
 * the table row from the kind and tier in shown, then starts priceLater, which fills
 * coin_add_video half a second afterwards. ShowAddCoin pays that field and leaves the popup open,
 * so the offer can be taken again.
 */
#include "meta/NewLevelPopup.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "foundation/Utils.h"
#include "game/AnimalLevelData.h"
#include "game/LevelControl.h"
#include "meta/MetaActions.h"
#include "meta/UIController.h"

using namespace engine;

void NewLevelPopup::Show(std::any data) {
  Popup::Show(data);
  // Without a matching vector the values of the previous opening stay in use; an empty list means
  // animal tier 0.
  if (auto* v = std::any_cast<std::vector<int>>(&data)) shown = *v;
  const bool human = shown.size() > 0 && shown[0] == 1;
  const int tier = shown.size() > 1 ? shown[1] : 0;
  // Both lists are cleared because the previous opening may have shown the other kind.
  for (auto* list : {&animals, &humans})
    for (GameObject* m : *list)
      if (m) m->setActive(false);
  const auto& models = human ? humans : animals;
  if (tier >= 0 && static_cast<size_t>(tier) < models.size() && models[static_cast<size_t>(tier)]) {
    GameObject* model = models[static_cast<size_t>(tier)];
    model->setActive(true);
    if (auto* anim = model->getComponentInChildren<Animator>()) anim->Play(kShowState);
  }
  if (animalLevelData) {
    const auto& table = human ? animalLevelData->human_levels : animalLevelData->animal_levels;
    // The table is checked apart from the model list, so a tier missing from one can still show
    // its part from the other. Without a row the labels keep their old text.
    if (tier >= 0 && static_cast<size_t>(tier) < table.size()) {
      const dic_item& row = table[static_cast<size_t>(tier)];
      if (txt_damage) txt_damage->text = Utils::GetNumberAroundString(row.damage);
      if (txt_hp) txt_hp->text = Utils::GetNumberAroundString(row.hp);
      if (txt_name) txt_name->text = row.name;
    }
  }
  // Drops a price update still waiting from an earlier opening.
  stopAllRoutines();
  startRoutine(priceLater());
}

Routine NewLevelPopup::priceLater() {
  co_await wait(0.5);
  // Prices are read after the wait, so the offer follows their values at that moment: 300 and 500
  // give 2000 before rounding.
  coin_add_video = Utils::GetNumberAround(4 * meta::maxPrice());
  if (txt_add_coin) txt_add_coin->text = Utils::GetNumberAroundString(coin_add_video);
}

void NewLevelPopup::ShowAddCoin() {
  if (!acceptsActions()) return;
  meta::watchVideo(
      this, AdsAdapter::where::rw_get_coin_new_ally_popup,
      [this] {
        meta::payCoins(coin_add_video, txt_add_coin ? txt_add_coin->gameObject() : nullptr);
        if (LevelControl::instance) LevelControl::instance->UpdateButtonBuy();
        meta::logResource(orvex::FlowType::Source, "add_coin_new_ally", "coin", coin_add_video);
      },
      "Try again!");
}

void NewLevelPopup::Hide() {
  // The callback captures nothing and looks up the controller when it runs, so it does not depend
  // on this popup.
  shrinkOut(0.1f, 0.3, [] {
    if (UIController::instace && UIController::instace->btn_card) UIController::instace->btn_card->setActive(true);
  });
}
