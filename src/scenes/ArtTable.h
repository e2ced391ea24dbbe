#pragma once
// Which picture the front end draws for each thing, from content/art.json. Names are the sprite
// names the drawing looks up: "animal_e1".."animal_e15", "human_e1".., "enemy_animal_e1"..,
// "enemy_human_e1"..; "projectile_ally", "projectile_enemy", "projectile_hit"; and the icons
// (kIcons). Each maps to a code point such as "1f425", the file "1f425.webp" of the art folder.
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

struct ArtTable {
  static constexpr auto kIcons = std::to_array<const char*>({
      "coin",       "gem",      "key",    "chest", "gift", "wheel", "calendar", "summon",    "collection", "settings", "delete",
      "video",      "lock",     "star",   "win",   "loss", "money_bag", "check", "cloud", "swords", "sparkle", "heart", "hand",
      "tree",       "pine",     "rock",  "arrow"});
  static constexpr std::array<const char*, 4> kUnitLists{"animal", "human", "enemy_animal", "enemy_human"};

  std::map<std::string, std::string> codes;  // name -> code point
  // Where a unit picture's opaque figure lies in its square: left, top, right, bottom as shares of
  // the picture's side, by code point. Figures are sized by this box, so that every picture's
  // figure stands as tall as its tier says however much empty margin the picture has around it.
  using Box = std::array<float, 4>;
  std::map<std::string, Box> figureBoxes;

  // The figure box of a name's picture, or nothing (the whole square is the figure).
  std::optional<Box> figureBox(const std::string& name) const {
    auto c = codes.find(name);
    if (c == codes.end()) return std::nullopt;
    auto b = figureBoxes.find(c->second);
    return b == figureBoxes.end() ? std::nullopt : std::optional<Box>(b->second);
  }

  // The file of a name, relative to the art folder; empty for an unknown name.
  std::string file(const std::string& name) const {
    auto it = codes.find(name);
    return it == codes.end() ? std::string() : it->second + ".webp";
  }
  // One line naming the first entry whose file is not in `artDir`; empty when all are there.
  std::string missingFile(const std::filesystem::path& artDir) const;
};
