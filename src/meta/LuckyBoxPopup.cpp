/*
 * Runs a set of chests that are opened with stored keys. OnEnable deals one amount for each entry
 * of coinImg and closes the boxes; OpenBox spends a key, swaps the chest for the coin picture and
 * pays the amount dealt earlier. The active state of a chest is the record that its box is still
 * unopened. A rewarded video refills the keys and leaves the boxes as they are.
 */
#include "meta/LuckyBoxPopup.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "foundation/Utils.h"
#include "game/LevelControl.h"
#include "game/SoundControl.h"
#include "meta/MetaActions.h"

using namespace engine;

int32_t LuckyBoxPopup::key_count() { return LevelModel::keys(); }
void LuckyBoxPopup::set_key_count(int32_t value) { engine::PlayerPrefs::SetInt("key_count", std::clamp(value, 0, 3)); }

int64_t LuckyBoxPopup::DrawAmount(int64_t priceAnimal, int64_t priceHuman) {
  // The cheaper of the two prices sets the unit. Prices of 5000 and 8000 give units of 500 and
  // 800, so a box holds 500, 1000, 1500 or 2000.
  const int32_t unit = std::min(meta::priceUnit(priceAnimal, 100, 100), meta::priceUnit(priceHuman, 100, 100));
  return static_cast<int32_t>(static_cast<int64_t>(Random::Range(1, 5)) * unit);
}

void LuckyBoxPopup::OnEnable() {
  DisplayKeys();
  coin_rewards.clear();
  LevelControl* lc = LevelControl::instance;
  for (size_t k = 0; k < coinImg.size(); ++k) {
    // The amount must be in the list before UpdateButton runs, since that method ignores an index
    // beyond coin_rewards.
    coin_rewards.push_back(DrawAmount(lc ? lc->price_animal : 0, lc ? lc->price_human : 0));
    UpdateButton(static_cast<int>(k));
  }
}

// Indicator i shows a key while i is below the count and the spent-key overlay from there on.
void LuckyBoxPopup::DisplayKeys() {
  const int count = key_count();
  for (size_t i = 0; i < arrayKeys.size(); ++i) {
    Transform& t = arrayKeys[i]->transform();
    if (t.childCount() > 0) t.getChild(0)->gameObject()->setActive(static_cast<int>(i) >= count);
  }
}

void LuckyBoxPopup::UpdateButton(int index) {
  const size_t k = static_cast<size_t>(index);
  if (index < 0 || k >= coin_rewards.size()) return;
  meta::show(k < chestImg.size() ? chestImg[k] : nullptr, true);
  meta::show(coinImg[k], false);
  // The label gets its text while hidden; OpenBox later only has to make it visible.
  if (k < cointTxt.size() && cointTxt[k]) {
    cointTxt[k]->gameObject()->setActive(false);
    cointTxt[k]->text = Utils::GetNumberAroundString(coin_rewards[k]);
  }
}

void LuckyBoxPopup::OpenBox(int index) {
  if (!acceptsActions()) return;
  int count = key_count();
  if (count <= 0) {
    meta::toast(tr("toast.collect_keys"), false);
    return;
  }
  const size_t k = static_cast<size_t>(index);
  if (index < 0 || k >= coin_rewards.size()) return;
  // Tested before the key is taken, so another tap on an opened box costs nothing.
  if (k < chestImg.size() && chestImg[k] && !chestImg[k]->activeSelf()) return;  // already open
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->collect_coin, 1.0f);
  if (k < cointTxt.size() && cointTxt[k]) cointTxt[k]->gameObject()->setActive(true);
  meta::show(k < chestImg.size() ? chestImg[k] : nullptr, false);
  meta::show(coinImg[k], true);
  // The count after spending is also the index of the indicator that held the spent key: going
  // from 3 to 2 covers indicator 2. The min makes a stored count above 3 act as 3.
  count = std::min(count, 3) - 1;
  set_key_count(count);
  if (static_cast<size_t>(count) < arrayKeys.size() && arrayKeys[static_cast<size_t>(count)]->transform().childCount() > 0)
    arrayKeys[static_cast<size_t>(count)]->transform().getChild(0)->gameObject()->setActive(true);
  meta::payCoins(coin_rewards[k], coinImg[k]);
  meta::logResource(orvex::FlowType::Sink, "open_lucky_box", "key", 1);
  meta::logResource(orvex::FlowType::Source, "open_lucky_box", "coin", coin_rewards[k]);
}

void LuckyBoxPopup::GetKeysADS() {
  if (!acceptsActions()) return;
  meta::watchVideo(this, AdsAdapter::where::btn_get_more_key, [this] {
    // Sets the count instead of adding to it, so a player who holds 2 keys ends with 3.
    set_key_count(3);
    DisplayKeys();
  });
}
