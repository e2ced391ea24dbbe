/*
 * Shows the tiers of both kinds with their stats and locks. Awake sorts the parts of the scene
 * rows into parallel lists, and OnEnable rewrites them from the stat tables and the saved best
 * tiers, so progress made since the last opening appears. One index stands for the same tier in
 * the table and in the lists.
 */
#include "meta/DictionaryPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "foundation/Utils.h"
#include "game/AnimalLevelData.h"
#include "game/PrefData.h"
#include "meta/MetaActions.h"

using namespace engine;

namespace {
void fill(const char* kind, const std::vector<dic_item>& table, int best, const std::vector<Text*>& names, const std::vector<Text*>& hps,
          const std::vector<Text*>& damages, const std::vector<GameObject*>& locks, const std::vector<GameObject*>& unlocks) {
  // Stops at the shorter of rows and table. The other lists are indexed without a check of their
  // own, so they must be at least as long as names.
  for (size_t p = 0; p < names.size() && p < table.size(); ++p) {
    const dic_item& row = table[p];
    // p is 0-based and best is 1-based: with best 3, rows 0 to 2 are reached and row 3 is locked.
    const bool reached = static_cast<int>(p) < best;
    // Stats are written for locked rows too; their texts sit under the unlocked part, which is
    // hidden for those rows.
    if (hps[p]) hps[p]->text = Utils::GetNumberAroundString(row.hp);
    if (damages[p]) damages[p]->text = Utils::GetNumberAroundString(row.damage);
    meta::show(locks[p], !reached);
    meta::show(unlocks[p], reached);
    if (names[p]) names[p]->text = reached ? UnitPagesPopup::unitName(kind, static_cast<int>(p)) : tr("collection.locked");
  }
}
}  // namespace

// Appends one entry per row to every list, which keeps the indexes aligned. Skipping a part that
// is missing would shift the rows after it.
void DictionaryPopup::collect(const std::vector<Transform*>& rows, std::vector<Text*>& names, std::vector<Text*>& hps,
             std::vector<Text*>& damages, std::vector<GameObject*>& locks, std::vector<GameObject*>& unlocks) {
  for (Transform* row : rows) {
    hps.push_back(textUnder(childAt(row, {1, 2})));
    damages.push_back(textUnder(childAt(row, {1, 1})));
    unlocks.push_back(objectOf(childAt(row, {1})));
    locks.push_back(objectOf(childAt(row, {2})));
    names.push_back(textUnder(childAt(row, {3})));
  }
}

void DictionaryPopup::Awake() {
  collect(human_items, animal_names, animal_hps, animal_damages, animal_locks, animal_unlocks);
  collect(animal_items, human_names, human_hps, human_damages, human_locks, human_unlocks);
}

void DictionaryPopup::OnEnable() {
  // Without the stat data the rows keep the texts and locks they already have.
  if (!animalLevelData) return;
  fill("animal", animalLevelData->animal_levels, PrefData::animal_level(), animal_names, animal_hps, animal_damages, animal_locks,
       animal_unlocks);
  fill("human", animalLevelData->human_levels, PrefData::human_level(), human_names, human_hps, human_damages, human_locks,
       human_unlocks);
}
