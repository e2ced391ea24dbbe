/*
 * Checks which source decides the data folder: the explicit argument, then PLONKO_DATA_DIR,
 * XDG_DATA_HOME and last HOME. Environment variables belong to the whole process, so the fixture
 * records them before the test and puts them back after it, while the folders go into a temporary
 * directory.
 */
#include "engine/settings/DataFolder.h"

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "engine/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets the variables the lookup reads for one test and restores them afterwards.
class DataFolderTest : public ::testing::Test {
 protected:
  static constexpr const char* kVars[] = {"PLONKO_DATA_DIR", "XDG_DATA_HOME", "HOME"};

  void SetUp() override {
    for (const char* v : kVars) {
      const char* old = std::getenv(v);
      // nullopt marks a variable that was not set, so TearDown unsets it again instead of leaving
      // an empty value.
      saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
    }
  }
  void TearDown() override {
    // saved_ was filled in kVars order, so index i means the same variable in both.
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) setenv(kVars[i], saved_[i]->c_str(), 1);
      else unsetenv(kVars[i]);
    }
  }
  static void set(const char* name, const std::string& value) {
    // Empty stands for unset, which lets the case table drop a source with "".
    if (value.empty()) unsetenv(name);
    else setenv(name, value.c_str(), 1);
  }

  testing_support::TempDir tmp_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(DataFolderTest, FirstSetSourceWinsAndTheFolderIsCreated) {
  const std::string t = tmp_.path().string();
  struct Case {
    std::string explicitDir, dataDir, xdg, home;
    fs::path expected;
  };
  // Down the rows the stronger sources fall away; the first two name the folder itself, the others
  // a base that gets a subfolder.
  const Case cases[] = {
      {t + "/flag", t + "/env", t + "/xdg", t + "/home", t + "/flag"},
      {"", t + "/env", t + "/xdg", t + "/home", t + "/env"},
      {"", "", t + "/xdg", t + "/home", t + "/xdg/plonko-gurbit"},
      {"", "", "relative/xdg", t + "/home", t + "/home/.local/share/plonko-gurbit"},  // XDG paths must be absolute
      {"", "", "", t + "/home", t + "/home/.local/share/plonko-gurbit"},
  };
  for (const auto& c : cases) {
    set("PLONKO_DATA_DIR", c.dataDir);
    set("XDG_DATA_HOME", c.xdg);
    set("HOME", c.home);
    const fs::path dir = DataFolder::resolve(c.explicitDir);
    EXPECT_EQ(dir, c.expected);
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
  }
  EXPECT_EQ(DataFolder::settingsFile(t), fs::path(t) / "settings.sqlite3");
}

}  // namespace
}  // namespace engine
