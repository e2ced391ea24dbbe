// Reading the content folder: the first byte picks which of the four tables of levels, units, stage
// and templates the rest replaces, the other content files are the shipped ones. Any bytes give
// content or one error line, never a throw, and content that was accepted keeps the limits the game
// indexes its tables by.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzContent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* name = kContentFiles[data[0] % 4];
  const auto content = fuzzLoadContentWith(name, data + 1, size - 1);
  if (!content) return 0;
  if (content->levels.levels.empty()) std::abort();
  if (content->units.animal_levels.size() != GameContent::kTiers || content->units.human_levels.size() != GameContent::kTiers)
    std::abort();
  for (const auto& level : content->levels.levels)
    for (const auto& e : level.enemies)
      if (static_cast<int>(e.evolution) < 0 || static_cast<int>(e.evolution) >= GameContent::kTiers) std::abort();
  return 0;
}
