#pragma once
// The home screen's designer values, from content/meta.json: the seven daily lists of units, the
// units of the one-time offer and the number of chests of the lucky box.
#include "meta/DailyRewardItem.h"

#include <vector>

class ContentReader;

struct MetaContent {
  static constexpr int kDays = 7;
  std::vector<DailyRewardItem> daily_rewards;  // exactly 7, day 1 first
  DailyRewardItem one_time_offer;
  int lucky_boxes = 9;  // 1..12

  // Throws ContentError naming the entry: not exactly 7 days, a day or the offer without units,
  // an unknown kind, a tier outside 0..14, a box count outside 1..12.
  static MetaContent read(const ContentReader& root);
};
