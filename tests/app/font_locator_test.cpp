// The font file the game draws its texts with: the override, else fontconfig's CJK sans match.
#include "app/desktop/FontLocator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMicroHei = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// Sets an environment variable (or clears it, for nullptr) for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class FontLocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::setConsole(false);
    if (!fs::exists(kMicroHei)) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    dir_ = fs::temp_directory_path() / ("font_locator_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "fonts");
    fs::create_directories(dir_ / "bin");
  }
  void TearDown() override {
    app::FontLocator::setOverride("");  // the next lookup runs again, in the real environment
    std::error_code ec;
    fs::remove_all(dir_, ec);
    engine::Log::setConsole(true);
  }
  fs::path dir_;
};

// A fontconfig set-up of its own, in which the only face is a link to the microhei file, and no
// programs on PATH: the answer can only come from the fontconfig library.
TEST_F(FontLocatorTest, TheSystemFontIsFontconfigsMatchWithoutAnyProgram) {
  const fs::path font = dir_ / "fonts" / "linked-microhei.ttc";
  fs::create_symlink(kMicroHei, font);
  const fs::path conf = dir_ / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir_ / "fonts").string()
                      << "</dir><cachedir>" << (dir_ / "cache").string() << "</cachedir></fontconfig>\n";
  ScopedEnv config("FONTCONFIG_FILE", conf.c_str());
  ScopedEnv path("PATH", (dir_ / "bin").c_str());
  ScopedEnv noEnvFont("PLONKO_FONT", nullptr);
  app::FontLocator::setOverride("");
  EXPECT_EQ(app::FontLocator::find(), font.string());
}

TEST_F(FontLocatorTest, AMissingOverrideIsLoggedAndTheSystemFontTakesItsPlace) {
  const std::string missing = (dir_ / "missing.ttf").string();
  struct Case {
    const char* flag;  // --font
    const char* env;   // PLONKO_FONT
  } cases[] = {{missing.c_str(), nullptr}, {nullptr, missing.c_str()}};
  for (const Case& c : cases) {
    engine::LogCapture log;
    ScopedEnv env("PLONKO_FONT", c.env);
    app::FontLocator::setOverride(c.flag ? c.flag : "");
    const std::string found = app::FontLocator::find();
    EXPECT_TRUE(log.contains(engine::LogLevel::Error,
                             "Font file not found: " + missing + "; looking for the system font instead"));
    EXPECT_TRUE(fs::is_regular_file(found)) << found;
    EXPECT_NE(found, missing);
  }
  // An override that exists is taken as it is.
  app::FontLocator::setOverride(kMicroHei);
  EXPECT_EQ(app::FontLocator::find(), kMicroHei);
}

}  // namespace
