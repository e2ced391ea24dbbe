/*
 * Wires and fills the rows of the two unit pages. Awake walks both row lists, caches each row's
 * labels and marker by child position and hooks the purchase to the row; OnEnable then writes the
 * tier tables and the saved best tiers into those cached labels. Both steps turn a row position
 * into a tier the same way, so the price a row shows belongs to the unit it buys.
 */
#include "meta/SummonPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/text/Texts.h"
#include "foundation/ButtonEffectLogic.h"
#include "foundation/Utils.h"
#include "game/AnimalLevelData.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "meta/MetaActions.h"

using namespace engine;

void SummonPopup::Awake() {
  // Every list gets one entry per row, a null one when the part is missing, so an index means the
  // same row in all of them.
  auto collect = [this](const std::vector<Transform*>& rows, std::vector<Text*>& names, std::vector<Text*>& hps,
                    std::vector<Text*>& damages, std::vector<Text*>& gems, std::vector<GameObject*>& summons, bool human) {
    const int n = static_cast<int>(rows.size());
    for (int p = 0; p < n; ++p) {
      Transform* row = rows[static_cast<size_t>(p)];
      hps.push_back(textUnder(childAt(row, {1, 2})));
      damages.push_back(textUnder(childAt(row, {1, 1})));
      names.push_back(textUnder(childAt(row, {2})));
      gems.push_back(textUnder(childAt(row, {4})));
      summons.push_back(objectOf(childAt(row, {6})));
      // With 10 rows, row 0 is tier 9 and row 9 is tier 0.
      const int tier = n - 1 - p;  // highest first
      if (auto* b = row->gameObject()->getComponent<ButtonEffectLogic>())
        b->onClick.add([this, tier, human] {
          // A purchase closes the screen: a second tap while it closes buys nothing more.
          if (!LevelControl::instance || !acceptsActions()) return;
          if (human)
            LevelControl::instance->BuyBowGem(tier);
          else
            LevelControl::instance->BuyAnimalGem(tier);
        });
    }
  };
  collect(animal_items, animal_names, animal_hps, animal_damages, animal_gems, animal_summons, false);
  collect(human_items, human_names, human_hps, human_damages, human_gems, human_summons, true);
}

void SummonPopup::OnEnable() {
  if (!animalLevelData) return;
  auto fill = [](const char* kind, const std::vector<dic_item>& table, int best, const std::vector<Transform*>& rows,
                 const std::vector<Text*>& names, const std::vector<Text*>& hps, const std::vector<Text*>& damages,
                 const std::vector<Text*>& gems, const std::vector<GameObject*>& summons) {
    const int n = static_cast<int>(rows.size());
    for (int p = 0; p < n; ++p) {
      const int t = n - 1 - p;
      const size_t i = static_cast<size_t>(p);
      // A row whose tier lies outside the table is skipped whole: its texts and active state stay
      // as they were.
      if (t < 0 || static_cast<size_t>(t) >= table.size()) continue;
      const dic_item& row = table[static_cast<size_t>(t)];
      if (i < hps.size() && hps[i]) hps[i]->text = Utils::GetNumberAroundString(row.hp);
      if (i < damages.size() && damages[i]) damages[i]->text = Utils::GetNumberAroundString(row.damage);
      if (i < gems.size() && gems[i]) gems[i]->text = std::to_string(row.cost_gem);
      if (i < names.size() && names[i]) names[i]->text = unitName(kind, t);
      // With best = 3, tiers 0 to 3 show and the marker sits on tier 3 alone.
      rows[i]->gameObject()->setActive(t <= best);
      meta::show(i < summons.size() ? summons[i] : nullptr, t == best);
    }
  };
  fill("animal", animalLevelData->animal_levels, PrefData::animal_level(), animal_items, animal_names, animal_hps, animal_damages,
       animal_gems, animal_summons);
  fill("human", animalLevelData->human_levels, PrefData::human_level(), human_items, human_names, human_hps, human_damages,
       human_gems, human_summons);
}
