// LevelControl: buying units for coins and gems.
#include <algorithm>

#include "ads/AdsAdapter.h"
#include "analytics/messages/OrvexXJox.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Texts.h"
#include "game/AnimalLevelData.h"
#include "game/GridSelection.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "meta/NotiPopup.h"
#include "meta/PanelGem.h"
#include "meta/PanelMoney.h"
#include "meta/UIController.h"
#include "units/Ally.h"
#include "units/Tutorial.h"

using namespace engine;

namespace {

void toast(const std::string& text, bool success) {
  if (UIController::instace && UIController::instace->NotiPopup) UIController::instace->NotiPopup->ShowNoti(text, success);
}

void showCoins() {
  if (UIController::instace && UIController::instace->panelMoney) UIController::instace->panelMoney->CountCoin(PrefData::long_coin());
}

Transform* randomCell(const std::vector<Transform*>& cells) {
  return cells[static_cast<size_t>(Random::Range(0, static_cast<int>(cells.size())))];
}

bool isFree(const std::vector<Transform*>& free, Transform* cell) { return std::find(free.begin(), free.end(), cell) != free.end(); }

// A purchase as a resource sink. A free unit (the guided first one, bought at the price not yet
// computed) spends nothing, and the warehouse refuses amounts that are not positive.
void logSpent(int level, const std::string& item, const char* currency, int64_t amount) {
  if (amount > 0) orvex::OrvexXJox::Instance().LogResource(level, orvex::FlowType::Sink, item, item, currency, amount);
}

}  // namespace

void LevelControl::BuyAnimal() { buyTierOne(animal_type::animal); }
void LevelControl::BuyBow() { buyTierOne(animal_type::human); }
void LevelControl::BuyAnimal2() { buyBig(animal_type::animal); }
void LevelControl::BuyBow2() { buyBig(animal_type::human); }
void LevelControl::BuyAnimalGem(int index) { buyWithGems(animal_type::animal, index); }
void LevelControl::BuyBowGem(int index) { buyWithGems(animal_type::human, index); }

void LevelControl::buyTierOne(animal_type kind) {
  const bool human = kind == animal_type::human;
  const int64_t price = human ? price_human : price_animal;
  if (PrefData::long_coin() < price) {
    toast(tr("toast.not_enough_money"), false);
    return;
  }
  std::vector<Transform*> free = GetGridAvailable();
  // The buttons are hidden while the grid is full; a call anyway must not pay for nothing.
  if (free.empty()) {
    deactiveIfAllPositionFilled();
    return;
  }
  PrefData::set_long_coin(PrefData::long_coin() - price);
  showCoins();
  const char* item = human ? "buy_human" : "buy_animal";
  logSpent(cur_level, item, "coin", price);
  UpdatePrice();  // before the new unit is counted
  if (free.size() == 1) deactiveIfAllPositionFilled();
  const int L = PrefData::level_unlock();
  Transform* cell = nullptr;
  if (!human) {
    Transform* c11 = grid->grids.size() > 11 ? grid->grids[11] : nullptr;
    cell = L == 1 && allies.size() >= 2 && isFree(free, c11) ? c11 : randomCell(free);
  } else {
    Transform* c1 = grid->grids.size() > 1 ? grid->grids[1] : nullptr;
    if (L == 0 && allies.size() == 1 && isFree(free, c1)) {
      cell = c1;
    } else {
      cell = randomCell(free);
      Transform* c11 = grid->grids.size() > 11 ? grid->grids[11] : nullptr;
      if (L == 0 && PrefData::animal_spawn_count() == 1)
        for (int i = 0; i < 100 && cell == c11; ++i) cell = randomCell(free);
    }
  }
  SpawnAlly(cell, ::evolution::e1, kind, true, false);
  if (tutorial) human ? tutorial->OnClickBuyHuman() : tutorial->OnClickBuyAnimal();
}

void LevelControl::buyBig(animal_type kind) {
  const bool human = kind == animal_type::human;
  GameObject* icon7 = human ? i_human7 : i_animal7;
  const bool seven = icon7 && icon7->activeInHierarchy();
  const int64_t factor = seven ? 640 : 48;
  const ::evolution tier = seven ? ::evolution::e7 : ::evolution::e4;
  const int64_t cost = factor * (human ? price_human : price_animal);
  if (PrefData::long_coin() < cost) {
    toast(tr("toast.not_enough_money"), false);
    return;
  }
  std::vector<Transform*> free = GetGridAvailable();
  if (free.empty()) {
    deactiveIfAllPositionFilled();
    return;
  }
  PrefData::set_long_coin(PrefData::long_coin() - cost);
  SpawnAlly(randomCell(free), tier, kind, true, false);
  std::string item = std::string(human ? "buy_human_lv" : "buy_animal_lv") + (seven ? "7" : "4");
  logSpent(cur_level, item, "coin", cost);
  if (!human) Log::info("coin: " + std::to_string(PrefData::long_coin()));
  showCoins();
  UpdatePrice();  // the new unit is already counted
  if (free.size() == 1) deactiveIfAllPositionFilled();
  if (tutorial) tutorial->OnClickBuyAnimal();
}

void LevelControl::buyWithGems(animal_type kind, int index) {
  const bool human = kind == animal_type::human;
  const auto& rows = animal_level_data->levelsOf(kind);
  if (index < 0 || static_cast<size_t>(index) >= rows.size()) {
    Log::error("Gem purchase of an unknown tier " + std::to_string(index));
    return;
  }
  const int32_t cost = rows[static_cast<size_t>(index)].cost_gem;
  if (PrefData::gem() < cost) {
    toast(tr("toast.not_enough_gems"), false);
    return;
  }
  std::vector<Transform*> free = GetGridAvailable();
  if (free.empty()) {
    toast(tr("toast.no_space"), false);
    deactiveIfAllPositionFilled();
    return;
  }
  PrefData::set_gem(PrefData::gem() - cost);
  if (UIController::instace && UIController::instace->panelGem) UIController::instace->panelGem->CountCoin(PrefData::gem());
  const char* item = human ? "buy_human" : "buy_animal";
  logSpent(cur_level, item, "gem", cost);
  UpdatePrice();
  Ally* ally = SpawnAlly(randomCell(free), static_cast<::evolution>(index), kind, true, false);
  if (tutorial) human ? tutorial->OnClickBuyHuman() : tutorial->OnClickBuyAnimal();
  if (UIController::instace) UIController::instace->HideSummon();
  if (ally) startRoutine(IEPanCamera(ally, false, 1));
}

void LevelControl::SpawnMultipleAlly(animal_type type, ::evolution e, int count) {
  std::vector<Transform*> free = GetGridAvailable();
  if (count <= 0) return;
  for (int i = 0; i < count; ++i) {
    // Nothing is placed once the grid is full (the offer is hidden then).
    if (free.empty()) {
      deactiveIfAllPositionFilled();
      return;
    }
    size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())));
    SpawnAlly(free[k], e, type, true, false);
    free.erase(free.begin() + static_cast<long>(k));
    if (free.empty()) {
      deactiveIfAllPositionFilled();
      return;
    }
  }
}

// A rewarded video for `where`; on completion `reward` runs with the live controller, on failure (or
// with no ad facade) the failure toast shows.
static void watchVideo(LevelControl* lc, AdsAdapter::where where, std::function<void(LevelControl&)> reward) {
  if (!AdsAdapter::instance) {
    toast(tr("common.video_failed"), false);
    return;
  }
  Ref<LevelControl> self(lc);
  AdsAdapter::instance->ShowRewardedVideo(
      [self, reward] {
        if (LevelControl* live = self.get()) reward(*live);
      },
      [] { toast(tr("common.video_failed"), false); }, PrefData::level_unlock(), where);
}

void LevelControl::BuyAnimalByAds() {
  watchVideo(this, AdsAdapter::where::rw_buy_animal, [](LevelControl& lc) {
    auto shown = [](GameObject* o) { return o && o->activeSelf(); };
    int count = shown(lc.notbuy_animal_hotx4) ? 4 : shown(lc.notbuy_animal_hotx3) ? 3 : 2;
    lc.SpawnMultipleAlly(animal_type::animal, ::evolution::e1, count);
  });
}

void LevelControl::BuyBowByAds() {
  watchVideo(this, AdsAdapter::where::rw_buy_human,
             [](LevelControl& lc) { lc.SpawnMultipleAlly(animal_type::human, ::evolution::e1, 2); });
}

void LevelControl::AddAllyInBattle() {
  // A reinforcement joins a running fight at once; before the start it would walk alone into the
  // idle enemies, and after the end there is nothing to join.
  if (!BattleRunning()) return;
  watchVideo(this, AdsAdapter::where::rw_buy_animal, [](LevelControl& lc) {
    // A completed video is never silently lost: when there is nothing to join or no cell to
    // stand on, the player is told so.
    if (!lc.grid || !lc.BattleRunning()) {
      toast(tr("toast.battle_over"), false);
      return;
    }
    // Cells of fallen units stay taken; the free cells are counted when the video completes.
    std::vector<Transform*> free;
    for (Transform* cell : lc.grid->grids) {
      auto on = [cell](const std::vector<Ally*>& list) {
        return std::any_of(list.begin(), list.end(), [cell](Ally* a) { return a->grid == cell; });
      };
      if (!on(lc.allies) && !on(lc.allies_dead)) free.push_back(cell);
    }
    if (free.empty()) {
      toast(tr("toast.no_space"), false);
      return;
    }
    if (free.size() == 1) lc.deactiveIfAllPositionFilled();
    lc.SpawnAlly(randomCell(free), ::evolution::e1, animal_type::animal, true, true);
  });
}
