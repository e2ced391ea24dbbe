// The string table of the content folder: both languages hold the same keys, every key the code
// asks for is there, the default table keeps the texts the game is specified with, and tables
// that lack a key or are malformed are refused.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/TempDir.h"
#include "engine/text/Texts.h"
#include "scenes/GameContent.h"

namespace fs = std::filesystem;
using engine::Texts;

namespace {

// Reads the table straight from the source tree. A refused table throws with the reader's own
// reason, so the calling test fails with that text instead of dereferencing an empty result.
Texts::Book shipped() {
  std::string error;
  auto book = Texts::read(fs::path(PG_SOURCE_DIR) / "content" / "strings.json", error);
  if (!book) throw std::runtime_error(error);
  return *book;
}

// A set is sorted, so two languages compare equal whatever order their keys are stored in.
std::set<std::string> keysOf(const Texts::Table& t) {
  std::set<std::string> keys;
  for (const auto& [k, v] : t) keys.insert(k);
  return keys;
}

// Collects the distinct marks of a text: "{1}-{0}-{1}" gives {0} and {1}. Comparing these sets
// lets a translation reorder or repeat its arguments, but not lose one or ask for one the other
// language does not have.
std::set<std::string> placeholders(const std::string& text) {
  std::set<std::string> out;
  static const std::regex mark(R"(\{\d+\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), mark); it != std::sregex_iterator(); ++it) out.insert(it->str());
  return out;
}

TEST(StringTableTest, BothLanguagesHoldEveryKeyWithTheSamePlaceholders) {
  const Texts::Book book = shipped();
  EXPECT_EQ(book.defaultLanguage, "zh");
  // With the size fixed at two and both at() calls below succeeding, there is no third language
  // whose texts would go unchecked.
  ASSERT_EQ(book.languages.size(), 2u);
  const Texts::Table& zh = book.languages.at("zh");
  const Texts::Table& en = book.languages.at("en");
  // EXPECT, not ASSERT: after a mismatch the loop still runs and reports further differences by
  // key.
  EXPECT_EQ(keysOf(zh), keysOf(en));
  for (const auto& [key, text] : zh) {
    SCOPED_TRACE(key);
    // Must stop the test here, because en.at(key) below throws for a missing key.
    ASSERT_TRUE(en.count(key));
    EXPECT_FALSE(text.empty());
    EXPECT_FALSE(en.at(key).empty());
    EXPECT_EQ(placeholders(text), placeholders(en.at(key)));
  }
}

TEST(StringTableTest, EveryKeyTheCodeAsksForIsInTheTable) {
  const Texts::Book book = shipped();
  const Texts::Table& zh = book.languages.at("zh");
  std::set<std::string> sections;
  // The section is what stands before the first dot: "hud.level" gives "hud".
  for (const auto& [key, text] : zh) sections.insert(key.substr(0, key.find('.')));
  // Keys are quoted literals "section.name" in the files that use the table.
  static const std::regex literal(R"re("([a-z_]+)\.([a-z0-9_.]+)")re");
  int files = 0, found = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(PG_SOURCE_DIR) / "src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only files that contain this include path are scanned for keys.
    if (text.find("engine/text/Texts.h") == std::string::npos) continue;
    ++files;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), literal); it != std::sregex_iterator(); ++it) {
      // Other dotted literals, a file name for example, match the pattern too. Only those whose
      // first part is a section of the table are taken for keys.
      if (!sections.count((*it)[1].str())) continue;
      // The first group cannot contain a dot, so "unit.animal.e1" arrives as "unit" and
      // "animal.e1" and is joined again here.
      const std::string key = (*it)[1].str() + "." + (*it)[2].str();
      ++found;
      EXPECT_TRUE(zh.count(key)) << key << " in " << entry.path().filename();
    }
  }
  // These floors catch a scan that finds next to nothing, for instance after the sources or the
  // header have moved; without them the loop would pass having checked nothing.
  EXPECT_GT(files, 20);
  EXPECT_GT(found, 90);
  // Unit names are asked for by kind and tier.
  std::string error;
  auto content = GameContent::load(GameContent::defaultDir(), error);
  ASSERT_TRUE(content) << error;
  // These keys are put together from a number, so the scan for whole literals cannot vouch for
  // them. Tiers count from 0 and keys from 1: t = 0 checks "unit.animal.e1" against
  // animal_levels[0]. The default texts must equal the unit names in the content, which keeps the
  // two sources in step.
  for (int t = 0; t < GameContent::kTiers; ++t) {
    const std::string n = std::to_string(t + 1);
    ASSERT_TRUE(zh.count("unit.animal.e" + n) && zh.count("unit.human.e" + n)) << n;
    EXPECT_EQ(zh.at("unit.animal.e" + n), content->units.animal_levels[static_cast<size_t>(t)].name);
    EXPECT_EQ(zh.at("unit.human.e" + n), content->units.human_levels[static_cast<size_t>(t)].name);
  }
}

TEST(StringTableTest, TheDefaultTableKeepsTheGamesOwnTexts) {
  const Texts::Book book = shipped();
  const Texts::Table& zh = book.languages.at("zh");
  const std::pair<const char*, const char*> quoted[] = {
      {"result.bonus", "关卡完成奖励 x10"},
      {"result.bonus_level", "看广告获得十亿硬币 x100"},
      {"common.no_thanks", "不,谢谢"},
      {"result.continue", "继续"},
      {"common.coins_earned", "+{0} 硬币"},
      {"toast.ads_not_available", "Load failed! Please try again"},
      {"toast.not_enough_money", "Not enough money"},
      {"toast.no_space", "Lack of space"},
      {"toast.thank_you", "Thank you!"},
      {"toast.collect_keys", "Collect more keys"},
      {"toast.got_allies", "Congra, you got some allies!"},
      {"consent.thanks", "Thank you"},
      {"rating.title", "Enjoying {0}?"},
      {"splash.loading", "Loading {0}%"},
      {"hud.bonus_level", "BILLIONAIRE LEVEL"},
      {"notify.squad", "Polnko Gurbit squad is insane"},
      {"notify.season2", "Polnko Season 2 started!"},
      {"notify.release", "New Polnko Gurbit release"},
  };
  for (const auto& [key, text] : quoted) {
    // Guards the at() below, which throws for a missing key.
    ASSERT_TRUE(zh.count(key)) << key;
    EXPECT_EQ(zh.at(key), text) << key;
  }
}

TEST(StringTableTest, TablesThatLackAKeyOrAreMalformedAreRefused) {
  // `says` is a part of the expected reason, searched for inside the error, so the reader may put
  // more words around it.
  const struct {
    const char* what;
    const char* json;
    const char* says;
  } cases[] = {
      {"a key only one language has", R"({"default":"zh","languages":{"zh":{"a.b":"x","a.c":"y"},"en":{"a.b":"x"}}})",
       R"(en lacks "a.c")"},
      {"a key the default lacks", R"({"default":"zh","languages":{"zh":{"a.b":"x"},"en":{"a.b":"x","a.c":"y"}}})",
       R"(zh lacks "a.c")"},
      {"a text that is a number", R"({"default":"zh","languages":{"zh":{"a.b":1}}})", R"("a.b" is not a text)"},
      {"a default without a table", R"({"default":"fr","languages":{"zh":{"a.b":"x"}}})", R"("fr" has no table)"},
      {"no languages", R"({"default":"zh","languages":{}})", "needs \"default\""},
      {"not JSON", R"({"default":)", "not a JSON object"},
  };
  testing_support::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // read() opens the file. Opening also truncates, so nothing of a longer earlier case is left
    // behind.
    std::ofstream(dir / "strings.json") << c.json;
    std::string error;
    EXPECT_FALSE(Texts::read(dir / "strings.json", error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  // A device in its place is refused at the size limit instead of filling the memory.
  fs::remove(dir / "strings.json");
  // The name had to be freed first, since creating a link over an existing file fails. /dev/zero
  // never reaches an end, so only a limit on the bytes read can stop the reader; 16777216 bytes
  // are 16 MiB.
  fs::create_symlink("/dev/zero", dir / "strings.json");
  std::string error;
  EXPECT_FALSE(Texts::read(dir / "strings.json", error));
  EXPECT_NE(error.find("larger than 16777216 bytes, not a string table"), std::string::npos) << error;
}

TEST(StringTableTest, LookupsFollowTheLanguageAndFormatTheirArguments) {
  Texts::Book book;
  book.defaultLanguage = "zh";
  book.languages["zh"] = {{"hud.level", "关卡 {0}"}, {"x.two", "{1}-{0}-{1}"}};
  book.languages["en"] = {{"hud.level", "Level {0}"}, {"x.two", "{0}/{1}"}};
  // Replaces the table that the static lookups use, so reset() at the end has to put the shipped
  // one back for whatever runs next in this process.
  Texts::install(book);
  EXPECT_EQ(Texts::format("hud.level", {"12"}), "关卡 12");
  // Arguments go by number, not by position, and may repeat: {1} is "b" and {0} is "a", which
  // gives "b-a-b".
  EXPECT_EQ(Texts::format("x.two", {"a", "b"}), "b-a-b");
  // A language without a table is refused and the current one stays in use.
  EXPECT_FALSE(Texts::setLanguage("fr"));
  EXPECT_EQ(Texts::language(), "zh");
  EXPECT_TRUE(Texts::setLanguage("en"));
  EXPECT_EQ(Texts::format("hud.level", {"12"}), "Level 12");
  EXPECT_EQ(Texts::get("no.such_key"), "no.such_key") << "a missing text shows its key";
  Texts::reset();
  EXPECT_EQ(Texts::language(), "zh") << "the shipped table again, in its default language";
  EXPECT_EQ(Texts::get("result.continue"), "继续");
}

}  // namespace
