#pragma once
// A list of granted units (kind and tier), as the daily calendar and the one-time offer hand them out.
#include <vector>

#include "game/GameTypes.h"

struct DItem {
  animal_type type = animal_type::animal;
  ::evolution evolution = ::evolution::e1;
};

struct DailyRewardItem {
  std::vector<DItem> items;
};
