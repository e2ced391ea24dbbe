#pragma once
// The saved team in memory and its stored JSON text,
// {"positions":[{"type":0,"evolution":0,"index_pos":2}]}: one entry per unit in the order the
// units were added, members in exactly this order, compact.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One unit of the saved team. The numbers are kept as read: the level controller checks them
// against the grid (0 to 14) and the tier range.
struct team_position {
  int type = 0;       // animal_type as its number
  int evolution = 0;  // evolution as its number, 0 = e1
  int index_pos = 0;  // grid cell index
  bool operator==(const team_position&) const = default;
};

struct current_team {
  std::vector<team_position> positions;

  std::string toJson() const;
  // nullopt for empty text (no team saved, silently) and for text that is not a team of this form
  // (with an error line): not JSON, or no "positions" array. An entry without the three integer
  // members is dropped on its own with an error line, and counted in `dropped`; the others are
  // kept in order. Members other than these are ignored. Text nested more than 8 levels deep is
  // refused as a whole. With `why` given, the reason for refusing a text is put there instead of
  // into an error line, for a caller that reports it in its own line.
  static std::optional<current_team> fromJson(const std::string& text, size_t* dropped = nullptr, std::string* why = nullptr);

  bool operator==(const current_team&) const = default;
};
