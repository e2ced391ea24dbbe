#pragma once
// The installed pictures in a test of the game as drawn. As a fixture's member it clears, when the
// test ends, what app::checkArt hands the figures (their proportions and boxes) and the picture
// library, so the next test lays its figures out as the stand-in shapes do.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "units/UnitFigure.h"

class InstalledArt {
 public:
  InstalledArt() = default;
  InstalledArt(const InstalledArt&) = delete;
  InstalledArt& operator=(const InstalledArt&) = delete;
  ~InstalledArt() {
    unit_figure::setAspectSource({});
    unit_figure::setFigureBoxSource({});
    app::ArtLibrary::reset();
  }

  // Whether the art folder is there (the test skips without it); where it is, the content's table
  // must fit it.
  static bool use(const ArtTable& table) {
    if (!std::filesystem::is_directory(app::ArtLibrary::defaultDir())) return false;
    std::string error;
    EXPECT_TRUE(app::checkArt(table, error)) << error;
    return true;
  }
};
