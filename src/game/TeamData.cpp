/*
 * Converts the saved team to JSON text and back. fromJson parses to a limited depth, checks the
 * shape from the outside in, then collects the entries that pass. A fault in the outer shape
 * refuses the whole text through one helper, while a fault in an entry costs that entry alone.
 */
#include "game/TeamData.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/core/BoundedJson.h"
#include "engine/core/Log.h"

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Writes out only on success. A fraction such as 2.0 or a quoted "2" is refused, not converted.
bool readInt(const json& entry, const char* name, int& out) {
  const auto it = entry.find(name);
  if (it == entry.end() || !it->is_number_integer()) return false;
  // Large unsigned values must be compared before any signed conversion: 18446744073709551615 read
  // as int64_t would become -1 and pass the range check below.
  if (it->is_number_unsigned()) {
    const auto v = it->get<uint64_t>();
    if (v > static_cast<uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(v);
    return true;
  }
  const auto v = it->get<int64_t>();
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// The team is three levels deep; deeper members are not the team's, and a few levels more leave
// room for members the reader ignores.
constexpr int kMaxDepth = 8;

}  // namespace

std::string current_team::toJson() const {
  // ordered_json keeps members in insertion order; plain json sorts them by name and would put
  // "evolution" before "type".
  ordered_json list = ordered_json::array();
  for (const team_position& p : positions)
    list.push_back(ordered_json{{"type", p.type}, {"evolution", p.evolution}, {"index_pos", p.index_pos}});
  ordered_json root = ordered_json::object();
  root["positions"] = std::move(list);
  return root.dump();
}

std::optional<current_team> current_team::fromJson(const std::string& text, size_t* dropped, std::string* why) {
  // Cleared before the first return, so a refused or empty text leaves 0 here and not the caller's
  // old count.
  if (dropped) *dropped = 0;
  if (text.empty()) return std::nullopt;
  auto refuse = [why](const std::string& reason) -> std::optional<current_team> {
    if (why)
      *why = reason;
    else
      engine::Log::error("current_team: saved team is unreadable (" + reason + ")");
    return std::nullopt;
  };
  bool tooDeep = false;
  const json root = engine::parseBoundedJson(text, kMaxDepth, tooDeep);
  if (tooDeep) return refuse("nested deeper than " + std::to_string(kMaxDepth) + " levels");
  if (root.is_discarded()) return refuse("not JSON");
  if (!root.is_object()) return refuse("not a JSON object");
  const auto list = root.find("positions");
  if (list == root.end() || !list->is_array()) return refuse("no \"positions\" array");

  current_team team;
  team.positions.reserve(list->size());
  size_t bad = 0;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& entry = (*list)[i];
    team_position p;
    if (!entry.is_object() || !readInt(entry, "type", p.type) || !readInt(entry, "evolution", p.evolution) ||
        !readInt(entry, "index_pos", p.index_pos)) {
      // One damaged entry costs only that unit, not the whole team.
      engine::Log::error("Saved team entry dropped (entry " + std::to_string(i) + " lacks integer type, evolution or index_pos): " +
                         engine::shortJsonText(entry));
      ++bad;
      continue;
    }
    team.positions.push_back(p);
  }
  if (dropped) *dropped = bad;
  // An empty list, or one whose entries were all dropped, still yields a team with no units, not
  // nullopt; the dropped count tells the two apart.
  return team;
}
