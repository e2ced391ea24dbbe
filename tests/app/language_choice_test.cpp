// The language of the texts: --lang or PLONKO_LANG chooses it and the settings store remembers it
// for later starts; an unknown one is refused at start, a remembered one the table lacks is dropped.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/AppSettings.h"
#include "app/Language.h"
#include "engine/core/Log.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "engine/text/Texts.h"
#include "scenes/GameContent.h"

using engine::PlayerPrefs;
using engine::Texts;

namespace {

// Repeats the start-up steps for texts over one in-memory settings store, so each call to start
// stands for another launch by the same player. An empty request takes the remembered language, or
// the table's default when none is stored. Preferences and texts are global, so the fixture binds
// a fresh store for each test and undoes both afterwards. The last test checks only how the
// command line and environment are parsed.
class LanguageChoiceTest : public ::testing::Test {
 protected:
  LanguageChoiceTest() {
    engine::Log::setConsole(false);
    store_ = engine::SettingsStore::inMemory();
    PlayerPrefs::bind(store_.get());
  }
  ~LanguageChoiceTest() override {
    // Unbound here because store_, which owns the settings, is destroyed right after this body.
    PlayerPrefs::bind(nullptr);
    Texts::reset();
    engine::Log::setConsole(true);
  }
  // One start: the table loaded, then the language chosen.
  bool start(const std::string& requested, std::string& error) {
    // A table that fails to load ends the start before any language is chosen, and error then
    // tells of the load.
    return app::loadTexts(GameContent::defaultDir(), error) && app::chooseLanguage(requested, error);
  }
  std::unique_ptr<engine::SettingsStore> store_;
};

TEST_F(LanguageChoiceTest, AChosenLanguageIsRememberedForLaterStarts) {
  std::string error;
  ASSERT_TRUE(start("", error)) << error;
  EXPECT_EQ(Texts::language(), "zh") << "the table's default on a first start";
  ASSERT_TRUE(start("en", error)) << error;
  EXPECT_EQ(Texts::get("result.continue"), "Continue");
  EXPECT_EQ(PlayerPrefs::GetString(app::kLanguageKey), "en");
  ASSERT_TRUE(start("", error)) << error;
  EXPECT_EQ(Texts::language(), "en") << "remembered";
  ASSERT_TRUE(start("zh", error)) << error;
  EXPECT_EQ(Texts::get("result.continue"), "继续");
  EXPECT_EQ(PlayerPrefs::GetString(app::kLanguageKey), "zh");
}

TEST_F(LanguageChoiceTest, UnknownLanguagesAreRefusedOrDropped) {
  std::string error;
  EXPECT_FALSE(start("fr", error));
  EXPECT_NE(error.find("\"fr\""), std::string::npos) << error;
  EXPECT_NE(error.find("en, zh"), std::string::npos) << error;
  // A refused request must leave nothing behind, or the next start would find it as the remembered
  // choice.
  EXPECT_FALSE(PlayerPrefs::HasKey(app::kLanguageKey));
  // Written straight to the preferences, since start refuses to store a language the table lacks.
  PlayerPrefs::SetString(app::kLanguageKey, "fr");  // remembered by some other build
  error.clear();
  EXPECT_TRUE(start("", error)) << error;
  EXPECT_EQ(Texts::language(), "zh");
  // The stale entry is removed, not just passed over in favour of the default.
  EXPECT_FALSE(PlayerPrefs::HasKey(app::kLanguageKey));
}

TEST_F(LanguageChoiceTest, TheFlagWinsOverTheEnvironment) {
  // Stays set for both parses: the first shows the flag beating it, the second that it counts
  // without a flag.
  setenv("PLONKO_LANG", "en", 1);
  std::string error;
  char prog[] = "plonko-gurbit", flag[] = "--lang", zh[] = "zh";
  char* withFlag[] = {prog, flag, zh};
  EXPECT_EQ(AppSettings::parse(3, withFlag, error).lang, "zh");
  char* withoutFlag[] = {prog};
  EXPECT_EQ(AppSettings::parse(1, withoutFlag, error).lang, "en");
  unsetenv("PLONKO_LANG");
  EXPECT_TRUE(error.empty()) << error;
}

}  // namespace
