#pragma once
// The designers' data of the game scene, read from six JSON files of the content folder:
//   levels.json     the level table (LevelData)
//   units.json      the unit table (AnimalLevelData)
//   stage.json      enemy spawn slots, maps, grid cells, home camera (StageData)
//   templates.json  what the unit templates are made of, per kind (TemplateData)
//   meta.json       daily rewards, the one-time offer, the lucky box (MetaContent)
//   art.json        the picture of every unit tier, projectile and icon (ArtTable)
// load() refuses content that would break the game later: it checks the limits the level
// controller and the units rely on when they index these tables without checks (see load()).
#include <filesystem>
#include <optional>
#include <string>

#include "game/AnimalLevelData.h"
#include "game/LevelData.h"
#include "scenes/MetaContent.h"
#include "scenes/ArtTable.h"
#include "scenes/StageData.h"
#include "scenes/TemplateData.h"

struct GameContent {
  static constexpr int kTiers = 15;      // e1 to e15
  static constexpr int kGridCells = 15;  // the grid is laid out for 15 units

  LevelData levels;
  AnimalLevelData units;
  StageData stage;
  TemplateData templates;
  MetaContent meta;  // meta.json: daily rewards, the one-time offer, the lucky box
  ArtTable art;

  // Reads the six files of `contentDir`. On any fault returns nothing and sets `error` to one line
  // naming the file and the entry; never throws. Refused, besides missing files, invalid JSON and
  // members of the wrong type:
  // - a level without enemies, or with more enemies than the stage has slots;
  // - an enemy of an unknown kind or a tier outside 0..14 (e1..e15);
  // - a unit list without exactly 15 rows; hp < 1, damage < 0, cost_gem < 0, an empty name;
  //   damage above 9544371 (the coin reward multiplies it by up to 15 x 15 in 32 bits) and levels
  //   whose enemies' hp add up beyond 2^31 - 1 (the battle sums them in 32 bits);
  // - no maps, not exactly 15 grid cells, a cell size <= 0;
  // - a clip without a name or with a length <= 0, no attack clip, a ranged kind without
  //   projectiles, fewer than 1 hit effect or floating text, radii <= 0, not 15 scales > 0;
  // - an art list without exactly 15 entries, a missing icon, a code point that is not lower-case
  //   hex groups joined by '-' (the code names a file, so nothing else may reach a path).
  // Whether the pictures' files exist is checked against the art folder: ArtTable::missingFile.
  static std::optional<GameContent> load(const std::filesystem::path& contentDir, std::string& error);

  // Where the content lives: $PLONKO_CONTENT_DIR when set, else <executable dir>/../share/plonko-gurbit/content
  // when that folder exists (an installed game), else the source tree's content folder.
  static std::filesystem::path defaultDir();
};
