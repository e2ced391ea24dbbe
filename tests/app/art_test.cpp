// The art table against the pictures scripts/setup installs: every entry decodes to a square
// picture; without the folder the tests skip, and the library says so in one warning line.
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL_image.h>

#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/Screenshot.h"
#include "engine/TempDir.h"
#include "engine/core/Log.h"
#include "scenes/GameContent.h"

namespace {

GameContent shipped() {
  std::string error;
  auto c = GameContent::load(GameContent::defaultDir(), error);
  if (!c) throw std::runtime_error(error);
  return std::move(*c);
}

TEST(ArtTest, EveryEntryOfTheTableDecodesAfterSetup) {
  std::filesystem::path dir = app::ArtLibrary::defaultDir();
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no art folder at " << dir << ": run scripts/setup";
  GameContent content = shipped();
  EXPECT_EQ(content.art.missingFile(dir), "");
  app::ArtLibrary lib(content.art, dir);
  for (const auto& [name, code] : content.art.codes) {
    const app::ArtLibrary::Picture* p = lib.picture(name);
    ASSERT_NE(p, nullptr) << name << " (" << code << ".webp) does not decode";
    EXPECT_EQ(p->w, 256) << name;
    EXPECT_EQ(p->h, 256) << name;
    ASSERT_GE(p->levels.size(), 2u) << name;
    EXPECT_EQ(p->levels.back()->w, app::ArtLibrary::kSmallest) << name;
  }
  // The scenes' own names for table pictures.
  EXPECT_TRUE(lib.has("trash"));
  EXPECT_TRUE(lib.has("arrow"));  // the lessons' arrows and the pointers are a picture too
}

// A figure laid out without being drawn (headless, the dump, the pointer) needs its picture's
// proportions only: reading them keeps no picture's pixels, and they are the decoded picture's.
TEST(ArtTest, APicturesSizeIsReadWithoutKeepingItsPixels) {
  std::filesystem::path dir = app::ArtLibrary::defaultDir();
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no art folder at " << dir << ": run scripts/setup";
  GameContent content = shipped();
  app::ArtLibrary lib(content.art, dir);
  for (const auto& entry : content.art.codes) {
    const auto [w, h] = lib.size(entry.first);
    EXPECT_GT(w, 0) << entry.first;
    EXPECT_GT(h, 0) << entry.first;
  }
  EXPECT_EQ(lib.decodedCount(), 0u);
  EXPECT_EQ(lib.size("no such picture"), (std::pair{0, 0}));
  const app::ArtLibrary::Picture* p = lib.picture("trash");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(lib.size("trash"), (std::pair{p->w, p->h}));
  EXPECT_EQ(lib.decodedCount(), 1u);
}

TEST(ArtTest, WithoutTheFolderNothingLoadsAndOneWarningSaysSo) {
  engine::Log::setConsole(false);
  engine::LogCapture log;
  GameContent content = shipped();
  app::ArtLibrary lib(content.art, "/nonexistent/art");
  EXPECT_TRUE(lib.known("coin"));
  EXPECT_EQ(lib.picture("coin"), nullptr);
  EXPECT_EQ(lib.picture("animal_e3"), nullptr);
  EXPECT_FALSE(lib.available());
  EXPECT_EQ(log.count(engine::LogLevel::Warning), 1u);
  EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "No pictures in /nonexistent/art"));
  engine::Log::setConsole(true);
}

// The contact sheet: a row per unit list and the projectiles and icons, each picture over its name
// (a missing picture drawn as a red square, so the sheet is made either way).
TEST(ArtTest, TheArtSheetDrawsEveryPictureOfTheTable) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  engine::Log::setConsole(false);
  GameContent content = shipped();
  app::ArtLibrary::configure(content.art, app::ArtLibrary::defaultDir());
  testing_support::TempDir dir;
  std::string path = (dir / "sheet.png").string();
  ASSERT_TRUE(app::writeArtSheet(content, path));
  app::SurfacePtr sheet(IMG_Load(path.c_str()));
  ASSERT_NE(sheet, nullptr);
  EXPECT_GT(sheet->w, GameContent::kTiers * 100) << "15 tiers side by side";
  EXPECT_GT(sheet->h, 6 * 130) << "4 unit rows, then projectiles and icons";
  app::ArtLibrary::reset();
  engine::Log::setConsole(true);
}

}  // namespace
