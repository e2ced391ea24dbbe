// Reading the home screen's table (meta.json) and the picture table (art.json) as the game loads its
// content: the first byte picks which of the two the rest replaces, the other five files are the
// shipped ones. Any bytes give content or one error line; content that was accepted has seven daily
// lists of units of known tiers, a box count of 1 to 12, and picture files named by hex code points
// only, so no name can lead out of the art folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzContent.h"

namespace {

bool knownItems(const DailyRewardItem& list) {
  if (list.items.empty()) return false;
  for (const DItem& i : list.items) {
    const int tier = static_cast<int>(i.evolution);
    const int kind = static_cast<int>(i.type);
    if (tier < 0 || tier >= GameContent::kTiers || (kind != 0 && kind != 1)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto content = fuzzLoadContentWith(data[0] % 2 ? "art.json" : "meta.json", data + 1, size - 1);
  if (!content) return 0;
  const MetaContent& meta = content->meta;
  if (meta.daily_rewards.size() != MetaContent::kDays || meta.lucky_boxes < 1 || meta.lucky_boxes > 12) std::abort();
  for (const DailyRewardItem& day : meta.daily_rewards)
    if (!knownItems(day)) std::abort();
  if (!knownItems(meta.one_time_offer)) std::abort();
  for (const auto& [picture, code] : content->art.codes) {
    if (code.empty() || code.find_first_not_of("0123456789abcdef-") != std::string::npos) std::abort();
    (void)picture;
  }
  return 0;
}
