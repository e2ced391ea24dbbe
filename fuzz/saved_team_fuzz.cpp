// Reading the saved team ("current_team"): any text gives a team or nothing, and a team that was
// read writes back to a text that reads again to the same team.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzQuiet.h"
#include "game/TeamData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietLog();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto team = current_team::fromJson(text);
  if (!team) return 0;
  const auto again = current_team::fromJson(team->toJson());
  if (!again || *again != *team) std::abort();
  return 0;
}
