/*
 * Parses the home screen's values out of a ContentReader tree, using one unit-list parser for both
 * the daily rewards and the one-time offer, and passing each array or number's allowed bounds
 * along with its lookup.
 */
#include "scenes/MetaContent.h"

#include "engine/core/BoundedJson.h"
#include "scenes/ContentReader.h"

namespace {

DailyRewardItem readUnits(const ContentReader& entry) {
  const ContentReader list = entry.array("items", 1);
  DailyRewardItem out;
  for (size_t i = 0; i < list.size(); ++i) {
    // Labels count from 1, so index 0 is reported as "unit 1".
    const ContentReader unit = list.element(i, "unit " + std::to_string(i + 1));
    DItem item;
    const ContentReader kind = unit.member("animal_type");
    if (kind.value() == "animal")
      item.type = animal_type::animal;
    else if (kind.value() == "human")
      item.type = animal_type::human;
    else
      kind.fail("must be \"animal\" or \"human\", got " + engine::shortJsonText(kind.value()));
    // Tiers are zero-based; the 0..14 bound is what keeps the cast to the enum valid.
    item.evolution = static_cast<::evolution>(unit.integer("evolution", 0, 14));
    out.items.push_back(item);
  }
  return out;
}

}  // namespace

MetaContent MetaContent::read(const ContentReader& root) {
  MetaContent c;
  const ContentReader days = root.array("daily_rewards", kDays, kDays);
  for (size_t i = 0; i < days.size(); ++i) c.daily_rewards.push_back(readUnits(days.element(i, "day " + std::to_string(i + 1))));
  c.one_time_offer = readUnits(root.member("one_time_offer"));
  c.lucky_boxes = root.member("lucky_box").integer("boxes", 1, 12);
  return c;
}
