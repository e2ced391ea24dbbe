// LevelControl: buying units for coins, gems and rewarded videos.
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
#include "units/Ally.h"
#include "units/Tutorial.h"

using namespace engine;

namespace {

// `cells` must not be empty, since there would be no valid index to draw; the callers test that
// first.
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

void LevelControl::BuyAnimal() { buyForCoins(animal_type::animal, false); }
void LevelControl::BuyBow() { buyForCoins(animal_type::human, false); }
void LevelControl::BuyAnimal2() { buyForCoins(animal_type::animal, true); }
void LevelControl::BuyBow2() { buyForCoins(animal_type::human, true); }
void LevelControl::BuyAnimalGem(int index) { buyWithGems(animal_type::animal, index); }
void LevelControl::BuyBowGem(int index) { buyWithGems(animal_type::human, index); }

// The cell of a bought tier-1 unit: random, except where the first two lessons want it.
static Transform* tierOneCell(animal_type kind, const std::vector<Transform*>& free, const std::vector<Transform*>& cells, size_t allies) {
  const int L = PrefData::level_unlock();
  Transform* c1 = cells.size() > 1 ? cells[1] : nullptr;
  Transform* c11 = cells.size() > 11 ? cells[11] : nullptr;
  if (kind == animal_type::animal) return L == 1 && allies >= 2 && isFree(free, c11) ? c11 : randomCell(free);
  if (L == 0 && allies == 1 && isFree(free, c1)) return c1;
  Transform* cell = randomCell(free);
  if (L == 0 && PrefData::animal_spawn_count() == 1)
    for (int i = 0; i < 100 && cell == c11; ++i) cell = randomCell(free);
  return cell;
}

void LevelControl::buyForCoins(animal_type kind, bool big) {
  const bool human = kind == animal_type::human;
  const int64_t unit = human ? price_human : price_animal;
  // A big unit is tier 7 at 640 times the price when its tier-7 icon shows, tier 4 at 48 times.
  GameObject* icon7 = human ? i_human7 : i_animal7;
  const bool seven = big && icon7 && icon7->activeInHierarchy();
  const int64_t cost = !big ? unit : (seven ? bonus_price7 : bonus_price4) * unit;
  const ::evolution tier = !big ? ::evolution::e1 : seven ? ::evolution::e7 : ::evolution::e4;
  if (LevelModel::coins() < cost) {
    model_->Notify(tr("toast.not_enough_money"), false);
    return;
  }
  std::vector<Transform*> free = GetGridAvailable();
  // The buttons are hidden while the grid is full; a call anyway must not pay for nothing.
  if (free.empty()) {
    deactiveIfAllPositionFilled();
    return;
  }
  model_->SpendCoins(cost);
  const std::string item = std::string(human ? "buy_human" : "buy_animal") + (!big ? "" : seven ? "_lv7" : "_lv4");
  if (!big) {
    // The price is computed again before the new unit is counted, and the cell is chosen after.
    logSpent(cur_level, item, "coin", cost);
    UpdatePrice();
    if (free.size() == 1) deactiveIfAllPositionFilled();
    SpawnAlly(tierOneCell(kind, free, grid->grids, allies.size()), tier, kind, true, false);
    if (tutorial) human ? tutorial->OnClickBuyHuman() : tutorial->OnClickBuyAnimal();
    return;
  }
  SpawnAlly(randomCell(free), tier, kind, true, false);
  logSpent(cur_level, item, "coin", cost);
  if (!human) Log::info("coin: " + std::to_string(LevelModel::coins()));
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
  if (LevelModel::gems() < cost) {
    model_->Notify(tr("toast.not_enough_gems"), false);
    return;
  }
  std::vector<Transform*> free = GetGridAvailable();
  if (free.empty()) {
    model_->Notify(tr("toast.no_space"), false);
    deactiveIfAllPositionFilled();
    return;
  }
  model_->SpendGems(cost);
  const char* item = human ? "buy_human" : "buy_animal";
  logSpent(cur_level, item, "gem", cost);
  UpdatePrice();
  Ally* ally = SpawnAlly(randomCell(free), static_cast<::evolution>(index), kind, true, false);
  if (tutorial) human ? tutorial->OnClickBuyHuman() : tutorial->OnClickBuyAnimal();
  model_->events.publish(level_events::GemPurchaseMade{});
  if (ally) startRoutine(IEPanCamera(ally, false, 1));
}

// Places up to `count` units without taking payment. With 4 wanted and 3 cells free, three are
// placed and the buttons are updated once; a count of zero or less does nothing.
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
    // The list is not fetched again, so the cell just used must be removed or a later draw could
    // pick it twice.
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
  std::shared_ptr<LevelModel> model = lc->sharedModel();
  if (!AdsAdapter::instance) {
    model->Notify(tr("common.video_failed"), false);
    return;
  }
  Ref<LevelControl> self(lc);
  AdsAdapter::instance->ShowRewardedVideo(
      [self, reward] {
        if (LevelControl* live = self.get()) reward(*live);
      },
      [model] { model->Notify(tr("common.video_failed"), false); }, PrefData::level_unlock(), where);
}

void LevelControl::BuyAnimalByAds() {
  watchVideo(this, AdsAdapter::where::rw_buy_animal, [](LevelControl& lc) {
    auto shown = [](GameObject* o) { return o && o->activeSelf(); };
    // Read when the video completes, not when it starts. The x4 marker is tested first, so it wins
    // if both are showing; with neither, two units are given.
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
      lc.model().Notify(tr("toast.battle_over"), false);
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
      lc.model().Notify(tr("toast.no_space"), false);
      return;
    }
    if (free.size() == 1) lc.deactiveIfAllPositionFilled();
    lc.SpawnAlly(randomCell(free), ::evolution::e1, animal_type::animal, true, true);
  });
}
