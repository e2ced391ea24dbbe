/*
 * Loads the six content tables into one GameContent, or refuses them with a single message. load
 * parses the files, hands each document to its own reader function, and then checks the limits
 * that span several tables. The reader functions lean on ContentReader, whose exceptions carry the
 * fault up to load, where they become the error text. Separate helpers choose the content folder
 * and look for picture files that are absent from the art folder.
 */
#include "scenes/GameContent.h"

#include <climits>
#include <cstdlib>
#include <system_error>

#include "game/PrefData.h"
#include "engine/core/BoundedJson.h"
#include "scenes/ContentReader.h"

#ifndef PG_CONTENT_DIR
// Used when the build defines no folder. Being relative, it is resolved against the working
// directory.
#define PG_CONTENT_DIR "content"
#endif

namespace {

using nlohmann::json;

// A win pays at most this many gems: far below the wallet's 2^31 - 1, which a wallet filled by
// wins reaches only after thousands of them, and then stays at.
constexpr int64_t kMaxLevelGems = 1'000'000;
// Stops the build if the tier count here and the one in PrefData drift apart.
static_assert(GameContent::kTiers == PrefData::kTopTier);

// Dividing by tiers squared leaves room for both factors: 9544371 x 225 = 2147483475, just under
// 2^31 - 1, while one more point of damage would pass it.
constexpr int64_t kMaxDamage = INT32_MAX / (GameContent::kTiers * GameContent::kTiers);

// Dumping the name as JSON quotes it and escapes line breaks and control characters, so the
// message stays on one line. An unnamed entry adds nothing.
std::string shownName(const std::string& name) { return name.empty() ? "" : " (" + json(name).dump() + ")"; }

::animal_type readKind(const ContentReader& entry, const char* name) {
  const ContentReader v = entry.member(name);
  if (v.value() == "animal") return ::animal_type::animal;
  if (v.value() == "human") return ::animal_type::human;
  v.fail("must be \"animal\" or \"human\", got " + engine::shortJsonText(v.value()));
}

// Reads the rows in file order; that order is the level order, and messages count from 1 while the
// array counts from 0.
LevelData readLevels(const ContentReader& root) {
  const ContentReader list = root.array("levels", 1, PrefData::kMaxLevels);
  LevelData data;
  data.levels.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    // Built from the root's path instead of through list.element, so a message reads "levels.json:
    // level 12" without "levels" in between.
    ContentReader entry(list.value()[i], root.where() + ": level " + std::to_string(i + 1));
    level row;
    row.name = entry.string("name");
    // Only now is the name known, so the reader is rebuilt over the same value with the name in
    // its path. Later faults of this row then show both number and name.
    entry = ContentReader(entry.value(), entry.where() + shownName(row.name));
    row.gem = entry.integer("gem", 0, kMaxLevelGems);
    const ContentReader enemies = entry.array("enemies");
    if (enemies.size() == 0) entry.fail("has no enemies: it could never be won");
    for (size_t k = 0; k < enemies.size(); ++k) {
      const ContentReader e(enemies.value()[k], entry.where() + ": enemy " + std::to_string(k + 1));
      enemy_data enemy;
      enemy.animal_type = readKind(e, "animal_type");
      // The cast itself checks nothing; the range given to integer is what keeps the tier a valid
      // index into tables of 15 rows.
      enemy.evolution = static_cast<::evolution>(e.integer("evolution", 0, GameContent::kTiers - 1));
      row.enemies.push_back(enemy);
    }
    data.levels.push_back(std::move(row));
  }
  return data;
}

// Demands exactly one row per tier, so row i describes tier i + 1. A short list would leave higher
// tiers without a row.
std::vector<dic_item> readUnitList(const ContentReader& root, const char* name) {
  const ContentReader list = root.array(name, GameContent::kTiers, GameContent::kTiers);
  std::vector<dic_item> rows;
  for (size_t i = 0; i < list.size(); ++i) {
    ContentReader entry = list.element(i, "e" + std::to_string(i + 1));
    dic_item row;
    row.name = entry.string("name", /*allowEmpty=*/false);
    // As with the levels, faults found after the name carry it, for example: e3 ("Bear"): "hp"
    // must be an integer.
    entry = ContentReader(entry.value(), entry.where() + shownName(row.name));
    // At least 1, so no unit enters a battle without health; damage may be 0.
    row.hp = entry.integer("hp", 1, INT32_MAX);
    row.damage = entry.integer("damage", 0, kMaxDamage);
    row.cost_gem = entry.integer("cost_gem", 0, INT32_MAX);
    rows.push_back(std::move(row));
  }
  return rows;
}

AnimalLevelData readUnits(const ContentReader& root) {
  AnimalLevelData data;
  data.animal_levels = readUnitList(root, "animal_levels");
  data.human_levels = readUnitList(root, "human_levels");
  return data;
}

// Labels count from 0 here, unlike levels and tiers, so "slot 0" in a message is the first entry
// of the list.
std::vector<engine::Vec3> readPositions(const ContentReader& list, const char* label) {
  std::vector<engine::Vec3> out;
  for (size_t i = 0; i < list.size(); ++i)
    out.push_back(list.element(i, std::string(label) + " " + std::to_string(i)).asVec3());
  return out;
}

StageData readStage(const ContentReader& root) {
  StageData data;
  // Any number from one up is accepted. Whether the slots suffice for the largest level is settled
  // later, in checkLevelsAgainstStage.
  data.slots = readPositions(root.array("slots", 1), "slot");
  const ContentReader maps = root.array("maps", 1);
  for (size_t i = 0; i < maps.size(); ++i) {
    const ContentReader m = maps.element(i, "map " + std::to_string(i));
    data.maps.push_back(StageMap{m.string("name"), m.color("ground")});
  }
  data.grid_cells = readPositions(root.array("grid_cells", GameContent::kGridCells, GameContent::kGridCells), "cell");
  data.cell_size = root.positive("cell_size");
  const ContentReader cam = root.member("camera_home");
  data.camera_home = CameraView{cam.vec3("position"), cam.vec3("euler")};
  data.gift_position = root.vec3("gift_position");
  return data;
}

ClipData readClip(const ContentReader& v) {
  return ClipData{v.string("name", /*allowEmpty=*/false), v.positive("length")};
}

// Reads one unit kind, shared by its tiers except for the scale list, which has an entry per tier.
// Apart from long_arm each member is required, so a missing one is refused rather than filled with
// a default.
UnitTemplateData readTemplate(const ContentReader& root, const char* kind, bool ranged) {
  const ContentReader t = root.member(kind);
  UnitTemplateData d;
  const ContentReader clips = t.member("clips");
  d.idle = readClip(clips.member("idle"));
  d.walk = readClip(clips.member("walk"));
  d.die = readClip(clips.member("die"));
  d.victory = readClip(clips.member("victory"));
  d.fly_up = readClip(clips.member("fly_up"));
  d.flying = readClip(clips.member("flying"));
  d.fly_down = readClip(clips.member("fly_down"));
  const ContentReader attacks = t.array("attacks", 1);
  for (size_t i = 0; i < attacks.size(); ++i) d.attacks.push_back(readClip(attacks.element(i, "attack " + std::to_string(i))));
  // Ranged units throw one of their own projectiles per cycle, so they need at least one.
  d.projectiles = t.integer("projectiles", ranged ? 1 : 0, 64);
  d.hit_effects = t.integer("hit_effects", 1, 64);
  d.floating_texts = t.integer("floating_texts", 1, 64);
  d.hand_bone = t.boolean("hand_bone");
  d.grid_collider_radius = t.positive("grid_collider_radius");
  d.battle_collider_radius = t.positive("battle_collider_radius");
  d.hp_bar_height = t.positive("hp_bar_height");
  d.projectile_radius = t.positive("projectile_radius");
  d.ally_color = t.color("ally_color");
  d.enemy_color = t.color("enemy_color");
  // The member is optional, but once it is present both durations are required. The contains test
  // comes first because member would refuse a kind that has no long arm.
  if (t.value().contains("long_arm")) {
    const ContentReader arm = t.member("long_arm");
    d.long_arm = true;
    d.left_arm_duration = arm.positive("left_duration");
    d.right_arm_duration = arm.positive("right_duration");
  }
  // One scale per tier, in the order e1 to e15; registerScenes hands these lists on for the
  // figures.
  const ContentReader scale = t.array("scale", GameContent::kTiers, GameContent::kTiers);
  for (size_t i = 0; i < scale.size(); ++i)
    d.scale.push_back(scale.element(i, "e" + std::to_string(i + 1)).asNumber(0.0f, /*minExclusive=*/true));
  return d;
}

TemplateData readTemplates(const ContentReader& root) {
  TemplateData data;
  data.animal = readTemplate(root, "animal", /*ranged=*/false);
  data.human = readTemplate(root, "human", /*ranged=*/true);
  return data;
}

// Accepts one or several groups, such as "1f425" or "1f468-200d-1f33e", and returns the text
// unchanged.
std::string readCode(const ContentReader& v) {
  if (!v.value().is_string()) v.fail("must be a code point text such as \"1f425\", got " + engine::shortJsonText(v.value()));
  const std::string code = v.value().get<std::string>();
  // Rules out empty groups at either end or in the middle: "", "-1f425", "1f425-" and
  // "1f425--fe0f" all fail here.
  bool ok = !code.empty() && code.front() != '-' && code.back() != '-' && code.find("--") == std::string::npos;
  for (char ch : code) ok = ok && ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || ch == '-');
  if (!ok) v.fail("must be lower-case hex code points joined by '-', got " + engine::shortJsonText(v.value()));
  return code;
}

// Flattens the nested tables into one map from picture name to code. A list called "animal" yields
// the names "animal_e1" to "animal_e15", which is the form the scene uses for its sprites.
ArtTable readArt(const ContentReader& root) {
  ArtTable art;
  for (const char* list : ArtTable::kUnitLists) {
    const ContentReader tiers = root.array(list, GameContent::kTiers, GameContent::kTiers);
    for (size_t i = 0; i < tiers.size(); ++i)
      art.codes[std::string(list) + "_e" + std::to_string(i + 1)] = readCode(tiers.element(i, "e" + std::to_string(i + 1)));
  }
  const ContentReader projectiles = root.member("projectiles");
  // These names get a prefix, so "ally" is stored as "projectile_ally"; icons below keep their
  // plain names.
  for (const char* p : {"ally", "enemy", "hit"}) art.codes[std::string("projectile_") + p] = readCode(projectiles.member(p));
  const ContentReader icons = root.member("icons");
  for (const char* icon : ArtTable::kIcons) art.codes[icon] = readCode(icons.member(icon));
  if (root.value().contains("figure_boxes")) {
    const ContentReader boxes = root.member("figure_boxes");
    // Checked before items() is used, since iterating an array would hand out its indexes as if
    // they were codes.
    if (!boxes.value().is_object()) boxes.fail("must be an object of code point: [left, top, right, bottom]");
    for (const auto& [code, value] : boxes.value().items()) {
      const ContentReader box = boxes.member(code.c_str());
      // The key is wrapped as a JSON value so that readCode can check it like any other code. It
      // needs a variable of its own because the reader keeps only a pointer to it. The returned
      // text is not needed.
      const nlohmann::json name = code;
      readCode(ContentReader(name, box.where()));
      if (!value.is_array() || value.size() != 4) box.fail("must be [left, top, right, bottom], got " + engine::shortJsonText(value));
      ArtTable::Box b{};
      for (size_t i = 0; i < 4; ++i) {
        b[i] = box.element(i, std::to_string(i)).asNumber(0.0f, false);
        // asNumber has already refused anything below 0, so this completes the range 0 to 1.
        if (b[i] > 1) box.fail("holds shares of the picture's side, from 0 to 1, got " + engine::shortJsonText(value));
      }
      // Equal edges are refused too: [0.2, 0.1, 0.2, 0.9] has no width. [0.1, 0, 0.9, 1] passes
      // with a width of 0.8 and the full height.
      if (!(b[0] < b[2] && b[1] < b[3])) box.fail("must have left < right and top < bottom, got " + engine::shortJsonText(value));
      art.figureBoxes[code] = b;
    }
  }
  return art;
}

// Limits between the files: every level fits the stage, and its hp total fits the 32-bit sum the
// battle keeps of it. Tiers are within the 15 rows and scales the other files were held to.
void checkLevelsAgainstStage(const GameContent& c, const std::string& shown) {
  for (size_t i = 0; i < c.levels.levels.size(); ++i) {
    const level& row = c.levels.levels[i];
    const std::string where = shown + ": level " + std::to_string(i + 1) + shownName(row.name);
    if (row.enemies.size() > c.stage.slots.size())
      throw ContentError(where + ": " + std::to_string(row.enemies.size()) + " enemies but the stage has " +
                         std::to_string(c.stage.slots.size()) + " slots");
    // Summed in 64 bits, so the total cannot wrap before it is compared: three enemies of
    // 1000000000 hp give 3000000000 and are refused, two give 2000000000 and pass.
    int64_t hp = 0;
    // Indexes the unit table by kind and tier, which is why levels and units must both have been
    // read and checked by now.
    for (const enemy_data& e : row.enemies) hp += c.units.getData(e.animal_type, e.evolution).hp;
    if (hp > INT32_MAX)
      throw ContentError(where + ": the enemies' hp add up to " + std::to_string(hp) + ", above " +
                         std::to_string(INT32_MAX));
  }
}

}  // namespace

// Builds into a local object and returns it only when each step has passed, so a caller never sees
// half-read content.
std::optional<GameContent> GameContent::load(const std::filesystem::path& contentDir, std::string& error) {
  const auto shown = [&](const char* file) { return (contentDir / file).string(); };
  try {
    GameContent c;
    // Six files are parsed before any is interpreted, so an unreadable last file is reported ahead
    // of a bad entry in the first. These documents stay alive to the end of the block because the
    // readers point into them.
    const json levels = ContentReader::parseFile(contentDir / "levels.json", shown("levels.json"));
    const json units = ContentReader::parseFile(contentDir / "units.json", shown("units.json"));
    const json stage = ContentReader::parseFile(contentDir / "stage.json", shown("stage.json"));
    const json templates = ContentReader::parseFile(contentDir / "templates.json", shown("templates.json"));
    const json meta = ContentReader::parseFile(contentDir / "meta.json", shown("meta.json"));
    const json art = ContentReader::parseFile(contentDir / "art.json", shown("art.json"));
    c.levels = readLevels(ContentReader(levels, shown("levels.json")));
    c.units = readUnits(ContentReader(units, shown("units.json")));
    c.stage = readStage(ContentReader(stage, shown("stage.json")));
    c.templates = readTemplates(ContentReader(templates, shown("templates.json")));
    c.meta = MetaContent::read(ContentReader(meta, shown("meta.json")));
    c.art = readArt(ContentReader(art, shown("art.json")));
    // Needs levels, units and stage filled in, hence its place after the readers. The path shown
    // is that of levels.json, as the level is what is refused.
    checkLevelsAgainstStage(c, shown("levels.json"));
    // Wipes a message left over from an earlier failed attempt with the same string.
    error.clear();
    return c;
  } catch (const ContentError& e) {
    error = e.what();
  } catch (const std::exception& e) {
    // Backstop: a library failure is still a refusal, never an escaping exception.
    error = contentDir.string() + ": content cannot be loaded (" + e.what() + ")";
  }
  return std::nullopt;
}

// Tries three places in order. A non-empty environment variable wins without a check that the
// folder exists, so a mistyped one surfaces later as an unreadable file in load.
std::filesystem::path GameContent::defaultDir() {
  if (const char* env = std::getenv("PLONKO_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For an executable in /opt/game/bin this gives /opt/game/share/plonko-gurbit/content;
    // normalising removes the "bin/.." part as text, without touching the disk.
    const std::filesystem::path installed = (exe.parent_path() / ".." / "share" / "plonko-gurbit" / "content").lexically_normal();
    // The overload with an error code reports an inaccessible folder as false instead of throwing,
    // and the search moves on.
    if (std::filesystem::is_directory(installed, ec)) return installed;
  }
  return PG_CONTENT_DIR;
}

// Returns a message about the first name whose picture is no regular file, or an empty text when
// each one is found. Problems in reaching the file count as missing, as the error code is not
// read.
std::string ArtTable::missingFile(const std::filesystem::path& artDir) const {
  for (const auto& [name, code] : codes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(artDir / file(name), ec))
      return (artDir / file(name)).string() + ": the picture of \"" + name + "\" (content/art.json) is missing";
  }
  return {};
}
