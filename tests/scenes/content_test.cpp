/*
 * Checks how a folder of six JSON tables is turned into a GameContent, or refused with a message
 * that names the file and the entry. The shipped folder is loaded as it stands. The other loading
 * tests build small tables in memory, gather them in Files, write them to a temporary folder and
 * load that; the refusal cases break one thing on the way, either in the data before writing or in
 * the folder afterwards. The rest covers unit stat lookup, art file names and the choice of the
 * default folder.
 */
#include "scenes/GameContent.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include <gtest/gtest.h>

#include "engine/TempDir.h"
#include "engine/core/Log.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Fixed at build time, so PLONKO_CONTENT_DIR does not redirect it.
const fs::path kShipped = fs::path(PG_SOURCE_DIR) / "content";

TEST(GameContentTest, ShippedContentLoadsWithinItsLimits) {
  // Starts non-empty so that the check below proves a successful load clears it.
  std::string error = "unset";
  const auto c = GameContent::load(kShipped, error);
  ASSERT_TRUE(c.has_value()) << error;
  EXPECT_EQ(error, "");
  EXPECT_GE(c->levels.levels.size(), 60u);
  EXPECT_GE(c->stage.maps.size(), 11u);  // the controller shows maps 0 to 10
  EXPECT_EQ(c->stage.grid_cells.size(), 15u);
  EXPECT_EQ(c->units.animal_levels.size(), 15u);
  EXPECT_EQ(c->units.human_levels.size(), 15u);
  // biggestLevel() gives an index into levels. If the level with the most enemies fits the stage's
  // slots, every level does.
  const level& biggest = c->levels.levels[c->levels.biggestLevel()];
  EXPECT_LE(biggest.enemies.size(), c->stage.slots.size());
  // Tiers count from 0, so 14 stands for e15, the last of the 15 unit rows.
  for (const level& l : c->levels.levels)
    for (const enemy_data& e : l.enemies) EXPECT_LE(static_cast<int>(e.evolution), 14) << l.name;
  // Both sides are where the battle camera looks: allies at negative z, enemies at positive z.
  for (const engine::Vec3& s : c->stage.slots) EXPECT_GT(s.z, 0.0f);
  // Strict on both sides: a cell or slot at z = 0 would fail.
  for (const engine::Vec3& g : c->stage.grid_cells) EXPECT_LT(g.z, 0.0f);
  EXPECT_TRUE(c->templates.human.hand_bone);
  EXPECT_FALSE(c->templates.animal.hand_bone);
  EXPECT_GE(c->templates.human.projectiles, 1);
}

// The numbers are chosen so that each value shows which list, row and field it came from. e3 is
// index 2, so the human row must give damage 20 + 2 = 22 and hp 200 + 2 = 202, and the animal row
// 12 and 102. Taking the wrong kind or a neighbouring row, or swapping the two fields, would show.
TEST(GameContentTest, GetDataTakesTheKindsRowAndTheFixedCycleAndSpeed) {
  AnimalLevelData table;
  for (int i = 0; i < 15; ++i) {
    table.animal_levels.push_back({"a" + std::to_string(i), 10 + i, 100 + i, 1});
    table.human_levels.push_back({"h" + std::to_string(i), 20 + i, 200 + i, 1});
  }
  const UnitStats human = table.getData(animal_type::human, evolution::e3);
  EXPECT_EQ(human.hp, 202);
  EXPECT_EQ(human.damage, 22);
  // The rows built above carry neither cycle nor speed. Both are constants that getData adds, so
  // exact float comparison works.
  EXPECT_EQ(human.attack_dur, 1.3333334f);
  EXPECT_EQ(human.move_speed, 3.0f);
  const UnitStats animal = table.getData(animal_type::animal, evolution::e3);
  EXPECT_EQ(animal.hp, 102);
  EXPECT_EQ(animal.damage, 12);

  // A table short of a row gives the default stats and says so, rather than reading past the list.
  engine::Log::setConsole(false);
  // Catches the error line that the short table below is expected to cause, while the console is
  // silent.
  engine::LogCapture log;
  // Two rows leave indices 0 and 1, so e3, index 2, is the first one past the end. The message
  // gives that index and not the e-number.
  table.human_levels.resize(2);
  const UnitStats missing = table.getData(animal_type::human, evolution::e3);
  EXPECT_EQ(missing.hp, UnitStats{}.hp);
  EXPECT_TRUE(log.contains(engine::LogLevel::Error, "no row for human tier 2"));
  // The console switch is static, so it is turned back on for the tests that follow.
  engine::Log::setConsole(true);
}

// A small valid content folder; each case breaks one thing in one file.
json baseLevels() {
  // The second level has two enemies, exactly as many as baseStage has slots, so one more enemy is
  // enough for the refusal case. Its enemies are a human of tier 1 and an animal of tier 2, which
  // the case on summed hp relies on.
  return json::parse(R"({"levels": [
    {"name": "One", "gem": 10, "enemies": [{"animal_type": "animal", "evolution": 0}]},
    {"name": "Two", "gem": 12, "enemies": [{"animal_type": "human", "evolution": 1},
                                           {"animal_type": "animal", "evolution": 2}]}]})");
}

// Hp and damage double with each tier: hp runs from 100 at e1 to 100 << 14 = 1638400 at e15, and
// damage reaches 20 << 14 = 327680, still within the loader's limits. Names are the list's first
// letter and the e-number, such as "a2" or "h15", and the messages quote them.
json baseUnits() {
  json u;
  for (const char* list : {"animal_levels", "human_levels"})
    for (int i = 0; i < 15; ++i)
      u[list].push_back({{"name", std::string(list).substr(0, 1) + std::to_string(i + 1)},
                         {"hp", 100 << i}, {"damage", 20 << i}, {"cost_gem", 10 * (i + 1)}});
  return u;
}

// Two slots and a single map keep the cases short. The 15 cells form three rows of five: cell 7
// has x = 7 % 5 = 2 and z = -3 - 2 * (7 / 5) = -5, with integer division.
json baseStage() {
  json s = json::parse(R"({"slots": [[0, 0, 4], [2, 0, 4]], "maps": [{"name": "Meadow", "ground": "#7cbf5a"}],
    "cell_size": 1.8, "camera_home": {"position": [0, 9, -17], "euler": [30, 0, 0]}, "gift_position": [6, 0, -5]})");
  for (int i = 0; i < 15; ++i) s["grid_cells"].push_back({i % 5, 0, -3 - 2 * (i / 5)});
  return s;
}

// Both kinds get the same members, but only the human has a hand bone and projectiles. An animal
// with 0 projectiles loads, while a human with 0 is refused.
json baseTemplates() {
  json t;
  for (const char* kind : {"animal", "human"}) {
    json k;
    // The loop turns k["clips"] from null into an object on first use, as the JSON library does
    // for a missing member.
    for (const char* clip : {"idle", "walk", "die", "victory", "fly_up", "flying", "fly_down"})
      k["clips"][clip] = {{"name", std::string(kind) + "_" + clip}, {"length", 0.5}};
    k["attacks"] = json::array({{{"name", "a1"}, {"length", 0.9}}, {{"name", "a2"}, {"length", 1.6}}});
    k["projectiles"] = std::string(kind) == "human" ? 3 : 0;
    k["hit_effects"] = 3;
    k["floating_texts"] = 3;
    k["hand_bone"] = std::string(kind) == "human";
    for (const char* r : {"grid_collider_radius", "battle_collider_radius", "hp_bar_height", "projectile_radius"})
      k[r] = 0.5;
    k["ally_color"] = "#3f7fd0";
    k["enemy_color"] = "#6a2f8e";
    k["scale"] = json::array();
    // One scale for each tier, from 1.0 for e1 up to 1.0 + 0.05 * 14 = 1.7 for e15.
    for (int i = 0; i < 15; ++i) k["scale"].push_back(1.0 + 0.05 * i);
    t[kind] = k;
  }
  return t;
}

// The smallest meta table that loads: seven days, one offer and a box count between 1 and 12.
json baseMeta() {
  json m;
  // The JSON library reads a brace list of name and value pairs as an object and other lists as an
  // array. The extra pair of braces around the unit therefore makes "items" an array holding one
  // unit; without it "items" would be the unit object itself. Day 1 gives tier 0 and day 7 tier 6.
  for (int d = 0; d < 7; ++d) m["daily_rewards"].push_back({{"items", {{{"animal_type", "animal"}, {"evolution", d}}}}});
  m["one_time_offer"] = {{"items", {{{"animal_type", "human"}, {"evolution", 2}}}}};
  m["lucky_box"] = {{"boxes", 6}};
  return m;
}

// The art table is the real one and not a small copy, so the art cases name entries that must
// exist there, such as "video" and "1f425". It comes from defaultDir(), which follows
// PLONKO_CONTENT_DIR.
json shippedArt() { return json::parse(std::ifstream(GameContent::defaultDir() / "art.json")); }

// The default initialisers build fresh tables for each object, so an edit made for one case cannot
// reach the next.
struct Files {
  json levels = baseLevels(), units = baseUnits(), stage = baseStage(), templates = baseTemplates(), meta = baseMeta(),
       art = shippedArt();
};

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before anyone loads it. An existing file is replaced, and deepen and the invalid JSON case
// depend on that.
void write(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// Writes all six tables, since a missing one is enough for a refusal. The names must match those
// in BadCase::file.
void writeAll(const testing_support::TempDir& dir, const Files& f) {
  write(dir / "levels.json", f.levels.dump());
  write(dir / "units.json", f.units.dump());
  write(dir / "stage.json", f.stage.dump());
  write(dir / "templates.json", f.templates.dump());
  write(dir / "meta.json", f.meta.dump());
  write(dir / "art.json", f.art.dump());
}

// The baseline for the refusal cases: because the untouched fixture loads, a refusal there comes
// from the one thing that was broken. The values checked are spread over the tables and include
// last rows, where an index off by one would show.
TEST(GameContentTest, TheSmallFixtureLoads) {
  testing_support::TempDir dir;
  writeAll(dir, Files{});
  std::string error;
  const auto c = GameContent::load(dir.path(), error);
  ASSERT_TRUE(c.has_value()) << error;
  ASSERT_EQ(c->levels.levels.size(), 2u);
  EXPECT_EQ(c->levels.levels[1].gem, 12);
  EXPECT_EQ(c->levels.levels[1].enemies[0].animal_type, animal_type::human);
  EXPECT_EQ(c->levels.levels[1].enemies[1].evolution, evolution::e3);
  // An index and not a level number: level "Two", with two enemies against one, stands at 1.
  EXPECT_EQ(c->levels.biggestLevel(), 1u);
  EXPECT_EQ(c->units.human_levels[14].hp, 100 << 14);
  EXPECT_EQ(c->stage.grid_cells[7], engine::Vec3(2, 0, -5));
  EXPECT_EQ(c->templates.human.attacks[1].length, 1.6f);
  EXPECT_EQ(c->templates.animal.scale[14], 1.7f);
}

// Replaces the text "@DEEP@" in a written file by arrays nested 200,000 deep (built as text: a
// value that deep cannot even be printed by the JSON library without overflowing the stack).
std::function<void(const fs::path&)> deepen(const char* file) {
  // The lambda keeps only the pointer, so the name must outlive it; the callers pass string
  // literals.
  return [file](const fs::path& dir) {
    std::ifstream in(dir / file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The search includes the quotes, which makes 6 + 2 = 8 characters to replace. The arrays then
    // take the place of the whole JSON string, so the file stays valid JSON and nesting depth is
    // the only thing wrong with it.
    const size_t at = text.find("\"@DEEP@\"");
    // An ASSERT returns only from this lambda, so the caller goes on to its own checks after a
    // failure here.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 8, std::string(200'000, '[') + std::string(200'000, ']'));
    write(dir / file, text);
  };
}

// One way to spoil the fixture and the refusal it must cause. Either function may be left empty.
// The deep nesting cases use both: edit plants the "@DEEP@" marker and damage swaps it for the
// arrays once the file is written.
struct BadCase {
  const char* what;
  std::function<void(Files&)> edit;  // breaks the data before it is written
  const char* file;                  // the file the message must name
  // Compared as a prefix, so a case may stop early. The invalid JSON case ends at the opening
  // bracket, which leaves out the parser's own wording.
  const char* message;               // what the message must say right after the file name
  std::function<void(const fs::path&)> damage = {};  // or breaks the folder after it is written
};

// Besides the refusal itself, this pins the wording of the messages, so rewording one in the
// loader means editing its row here.
TEST(GameContentTest, BadContentIsRefusedWithTheFileAndTheEntry) {
  // Messages count levels, enemies, days and offered units from 1, but grid cells and maps from 0.
  // The edit at ["levels"][1]["enemies"][1] is thus reported as level 2, enemy 2, and the one at
  // ["grid_cells"][3] as cell 3.
  const std::vector<BadCase> cases = {
      {"level without enemies", [](Files& f) { f.levels["levels"][1]["enemies"] = json::array(); },
       "levels.json", R"(: level 2 ("Two"): has no enemies)"},
      {"more enemies than slots",
       [](Files& f) { f.levels["levels"][1]["enemies"].push_back({{"animal_type", "animal"}, {"evolution", 0}}); },
       "levels.json", R"(: level 2 ("Two"): 3 enemies but the stage has 2 slots)"},
      {"tier 15", [](Files& f) { f.levels["levels"][1]["enemies"][1]["evolution"] = 15; },
       "levels.json", R"(: level 2 ("Two"): enemy 2: "evolution" must be an integer from 0 to 14, got 15)"},
      {"negative tier", [](Files& f) { f.levels["levels"][0]["enemies"][0]["evolution"] = -1; },
       "levels.json", R"(: level 1 ("One"): enemy 1: "evolution" must be an integer from 0 to 14, got -1)"},
      {"unknown kind", [](Files& f) { f.levels["levels"][0]["enemies"][0]["animal_type"] = "dragon"; },
       "levels.json", R"(: level 1 ("One"): enemy 1: "animal_type" must be "animal" or "human", got "dragon")"},
      {"kind given as a number", [](Files& f) { f.levels["levels"][0]["enemies"][0]["animal_type"] = 1; },
       "levels.json", R"(: level 1 ("One"): enemy 1: "animal_type" must be "animal" or "human", got 1)"},
      {"no levels at all", [](Files& f) { f.levels["levels"] = json::array(); },
       "levels.json", R"(: "levels" has 0 entries, needs 1 to 10000)"},
      {"table that is not an object", [](Files& f) { f.levels = json::array(); },
       "levels.json", ": must be an object, got an array"},
      {"empty maps", [](Files& f) { f.stage["maps"] = json::array(); },
       "stage.json", R"(: "maps" has 0 entries, needs at least 1)"},
      {"14 grid cells", [](Files& f) { f.stage["grid_cells"].erase(14); },
       "stage.json", R"(: "grid_cells" has 14 entries, needs 15)"},
      {"cell that is not a position", [](Files& f) { f.stage["grid_cells"][3] = json::array({1, 2}); },
       "stage.json", R"(: "grid_cells": cell 3: must be a position [x, y, z], got [1,2])"},
      {"map colour not a colour", [](Files& f) { f.stage["maps"][0]["ground"] = "green"; },
       "stage.json", R"(: "maps": map 0: "ground" must be a colour)"},
      {"missing unit row", [](Files& f) { f.units["human_levels"].erase(14); },
       "units.json", R"(: "human_levels" has 14 entries, needs 15)"},
      {"hp as text", [](Files& f) { f.units["animal_levels"][1]["hp"] = "200"; },
       "units.json", R"(: "animal_levels": e2 ("a2"): "hp" must be an integer from 1 to 2147483647, got the text "200")"},
      {"zero hp", [](Files& f) { f.units["animal_levels"][0]["hp"] = 0; },
       "units.json", R"(: "animal_levels": e1 ("a1"): "hp" must be an integer from 1)"},
      {"damage the coin reward would overflow", [](Files& f) { f.units["human_levels"][14]["damage"] = 9544372; },
       "units.json", R"(: "human_levels": e15 ("h15"): "damage" must be an integer from 0 to 9544371)"},
      {"level hp beyond 32 bits",
       [](Files& f) {
         // Each hp fits 32 bits and passes the unit table's own check. Only the sum over level 2,
         // which has one enemy of each of these rows, reaches 4000000000. The message therefore
         // names levels.json, although the edit is in the units.
         f.units["human_levels"][1]["hp"] = 2000000000;
         f.units["animal_levels"][2]["hp"] = 2000000000;
       },
       "levels.json", R"(: level 2 ("Two"): the enemies' hp add up to 4000000000, above 2147483647)"},
      {"clip of length 0", [](Files& f) { f.templates["animal"]["clips"]["walk"]["length"] = 0; },
       "templates.json", R"(: "animal": "clips": "walk": "length" must be a number above 0, got 0)"},
      {"no attack clip", [](Files& f) { f.templates["human"]["attacks"] = json::array(); },
       "templates.json", R"(: "human": "attacks" has 0 entries, needs at least 1)"},
      {"ranged kind without projectiles", [](Files& f) { f.templates["human"]["projectiles"] = 0; },
       "templates.json", R"(: "human": "projectiles" must be an integer from 1 to 64, got 0)"},
      {"enemy without floating texts", [](Files& f) { f.templates["animal"]["floating_texts"] = 0; },
       "templates.json", R"(: "animal": "floating_texts" must be an integer from 1 to 64, got 0)"},
      {"template of a kind missing", [](Files& f) { f.templates.erase("human"); },
       "templates.json", R"(: lacks the member "human")"},
      {"art list one tier short", [](Files& f) { f.art["enemy_human"].erase(14); },
       "art.json", R"(: "enemy_human" has 14 entries, needs 15)"},
      {"icon missing", [](Files& f) { f.art["icons"].erase("video"); }, "art.json", R"(: "icons" lacks the member "video")"},
      {"code point that walks out of the folder", [](Files& f) { f.art["animal"][2] = "../../etc/x"; },
       "art.json", R"(: "animal": e3: must be lower-case hex code points joined by '-', got "../../etc/x")"},
      {"figure box beyond the picture", [](Files& f) { f.art["figure_boxes"]["1f425"] = {0.1, 0.1, 1.5, 0.9}; },
       "art.json", R"(: "figure_boxes": "1f425" holds shares of the picture's side, from 0 to 1, got [0.1,0.1,1.5,0.9])"},
      {"figure box turned inside out", [](Files& f) { f.art["figure_boxes"]["1f425"] = {0.9, 0.1, 0.2, 0.9}; },
       "art.json", R"(: "figure_boxes": "1f425" must have left < right and top < bottom, got [0.9,0.1,0.2,0.9])"},
      {"figure box of a bad code point", [](Files& f) { f.art["figure_boxes"]["../x"] = {0.1, 0.1, 0.9, 0.9}; },
       "art.json", R"(: "figure_boxes": "../x": must be lower-case hex code points joined by '-', got "../x")"},
      {"invalid JSON", {}, "templates.json", ": not valid JSON (",
       [](const fs::path& dir) { write(dir / "templates.json", R"({"animal": {)"); }},
      {"missing file", {}, "stage.json", ": cannot be read", [](const fs::path& dir) { fs::remove(dir / "stage.json"); }},
      {"a device that never ends", {}, "art.json", ": larger than 16777216 bytes, not a content table",
       [](const fs::path& dir) {
         // The written file has to go first, because create_symlink fails when the path exists.
         // /dev/zero never reports an end, so the loader has to stop at its limit of 16777216
         // bytes (16 MiB) by itself; a read up to the end of the file would never return.
         fs::remove(dir / "art.json");
         fs::create_symlink("/dev/zero", dir / "art.json");
       }},
      {"six daily lists", [](Files& f) { f.meta["daily_rewards"].erase(6); },
       "meta.json", R"(: "daily_rewards" has 6 entries, needs 7)"},
      {"a day without units", [](Files& f) { f.meta["daily_rewards"][2]["items"] = json::array(); },
       "meta.json", R"(: "daily_rewards": day 3: "items" has 0 entries, needs at least 1)"},
      {"offer of an unknown tier", [](Files& f) { f.meta["one_time_offer"]["items"][0]["evolution"] = 15; },
       "meta.json", R"(: "one_time_offer": "items": unit 1: "evolution" must be an integer from 0 to 14, got 15)"},
      {"a gem reward two wins would overflow the wallet with", [](Files& f) { f.levels["levels"][0]["gem"] = 2147483647; },
       "levels.json", R"(: level 1 ("One"): "gem" must be an integer from 0 to 1000000, got 2147483647)"},
      {"stage slot nested 200,000 deep", [](Files& f) { f.stage["slots"][0] = "@DEEP@"; },
       "stage.json", ": nested deeper than 32 levels", deepen("stage.json")},
      {"enemy kind nested 200,000 deep", [](Files& f) { f.levels["levels"][0]["enemies"][0]["animal_type"] = "@DEEP@"; },
       "levels.json", ": nested deeper than 32 levels", deepen("levels.json")},
      {"art code nested 200,000 deep", [](Files& f) { f.art["animal"][2] = "@DEEP@"; },
       "art.json", ": nested deeper than 32 levels", deepen("art.json")},
      {"meta.json nested 200,000 deep", [](Files& f) { f.meta["daily_rewards"][0]["items"][0]["animal_type"] = "@DEEP@"; },
       "meta.json", ": nested deeper than 32 levels", deepen("meta.json")},
      {"a box count of 0", [](Files& f) { f.meta["lucky_box"]["boxes"] = 0; },
       "meta.json", R"(: "lucky_box": "boxes" must be an integer from 1 to 12, got 0)"},
  };
  // The order matters: edit changes the data in memory, writeAll stores it, and damage then acts
  // on the stored files. Writing after damage would undo it.
  for (const BadCase& c : cases) {
    // A new folder for each case, so a removed file or a link left by one case does not affect
    // another.
    testing_support::TempDir dir;
    Files f;
    // Calling an empty std::function throws, hence the test before each call.
    if (c.edit) c.edit(f);
    writeAll(dir, f);
    if (c.damage) c.damage(dir.path());
    std::string error;
    EXPECT_FALSE(GameContent::load(dir.path(), error).has_value()) << c.what;
    // A message starts with the full path of the file at fault, followed directly by the case's
    // text, which brings its own colon.
    const std::string expected = (dir.path() / c.file).string() + c.message;
    // An error shorter than expected is compared whole and fails, since substr stops at the end of
    // the string.
    EXPECT_EQ(error.substr(0, expected.size()), expected) << c.what << "\n  got: " << error;
  }
}

TEST(GameContentTest, ArtTableNamesTheFirstPictureMissingFromTheArtFolder) {
  testing_support::TempDir dir;
  writeAll(dir, Files{});
  std::string error;
  const auto c = GameContent::load(dir.path(), error);
  ASSERT_TRUE(c.has_value()) << error;
  // The first term is four lists of 15 tiers, 60 names; each icon adds one more.
  EXPECT_EQ(c->art.codes.size(), 4u * 15 + 3 + ArtTable::kIcons.size());
  EXPECT_EQ(c->art.file("animal_e1"), c->art.codes.at("animal_e1") + ".webp");
  // An unknown name gives an empty string and no exception.
  EXPECT_EQ(c->art.file("no such"), "");
  testing_support::TempDir art;
  // One letter is enough as content, because missingFile checks that the files are there and does
  // not read them as pictures.
  for (const auto& [name, code] : c->art.codes) write(art / (code + ".webp"), "x");
  // An empty result means that no picture is missing.
  EXPECT_EQ(c->art.missingFile(art.path()), "");
  fs::remove(art / c->art.file("video"));
  EXPECT_EQ(c->art.missingFile(art.path()),
            (art / c->art.file("video")).string() + R"(: the picture of "video" (content/art.json) is missing)");
}

// The variable belongs to the whole process, and shippedArt() reads it through defaultDir(). If
// the made-up path stayed set, later tests that build a Files would look for art.json there.
TEST(GameContentTest, DefaultDirIsTheVariableElseTheSourceTree) {
  const char* old = std::getenv("PLONKO_CONTENT_DIR");
  // The value is copied before setenv, which may overwrite or free the text that getenv's pointer
  // refers to.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("PLONKO_CONTENT_DIR", "/somewhere/content", 1);
  EXPECT_EQ(GameContent::defaultDir(), fs::path("/somewhere/content"));
  unsetenv("PLONKO_CONTENT_DIR");
  // The test binary is not installed, so there is no share/plonko-gurbit/content beside it.
  EXPECT_EQ(GameContent::defaultDir(), kShipped);
  // If the variable was not set before, the unsetenv above has already restored that state.
  if (saved) setenv("PLONKO_CONTENT_DIR", saved->c_str(), 1);
}

}  // namespace
