// Figures as the player sees them: the art table's figure boxes are where the pictures' opaque
// figures really are, and a higher tier never looks smaller than a lower one, for both kinds.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <sstream>

#include "InstalledArt.h"
#include "app/Runner.h"
#include "app/desktop/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "game/GameFixture.h"
#include "game/PrefData.h"
#include "units/UnitFigure.h"

using namespace engine;

namespace {

// The opaque part of a picture (alpha of at least a quarter) as shares of its side.
ArtTable::Box opaqueBox(const app::ArtLibrary::Picture& p) {
  SDL_Surface* s = SDL_ConvertSurfaceFormat(p.levels.front(), SDL_PIXELFORMAT_ARGB8888, 0);
  int l = s->w, t = s->h, r = -1, b = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      if ((row[x] >> 24) < 64) continue;
      l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
    }
  }
  ArtTable::Box box{static_cast<float>(l) / s->w, static_cast<float>(t) / s->h, static_cast<float>(r + 1) / s->w,
                    static_cast<float>(b + 1) / s->h};
  SDL_FreeSurface(s);
  return box;
}

std::vector<std::string> unitPictures() {
  std::vector<std::string> names;
  for (const char* list : ArtTable::kUnitLists)
    for (int tier = 1; tier <= 15; ++tier) names.push_back(std::string(list) + "_e" + std::to_string(tier));
  return names;
}

class FigureSizeTest : public GameTest {
 protected:
  InstalledArt art_;
  bool useArt() {
    return InstalledArt::use(content_->art);
  }
};

TEST_F(FigureSizeTest, TheTablesFigureBoxesAreWhereThePicturesAreOpaque) {
  if (!useArt()) GTEST_SKIP() << "no art folder at " << app::ArtLibrary::defaultDir() << ": run scripts/setup";
  std::ostringstream measured;  // the table's entries as they should read, shown on failure
  for (const std::string& name : unitPictures()) {
    const app::ArtLibrary::Picture* p = app::ArtLibrary::shared().picture(name);
    ASSERT_NE(p, nullptr) << name;
    ArtTable::Box real = opaqueBox(*p);
    measured << "\"" << content_->art.codes.at(name) << "\": [" << real[0] << ", " << real[1] << ", " << real[2] << ", " << real[3] << "], ";
    std::optional<ArtTable::Box> table = content_->art.figureBox(name);
    if (!table) {
      ADD_FAILURE() << name << " has no figure box";
      continue;
    }
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR((*table)[i], real[i], 3.0 / 256) << name << " edge " << i;
  }
  if (HasFailure()) ADD_FAILURE() << "measured: " << measured.str();
}

// Each tier stands on the same cell in turn at 540x960; the figure's seen height is its drawn
// picture's height times the share of it that is opaque, measured from the decoded picture.
TEST_F(FigureSizeTest, AHigherTierNeverLooksSmallerForAnimalsAndHumans) {
  if (!useArt()) GTEST_SKIP() << "no art folder at " << app::ArtLibrary::defaultDir() << ": run scripts/setup";
  engine_->setScreenSize(540, 960);
  PrefData::set_level_unlock(3);
  for (int kind : {0, 1}) {
    float previous = 0;
    for (int tier = 0; tier < 15; ++tier) {
      PrefData::set_current_team(team({{kind, tier, 7}}));
      startGame();
      advance(0.3);
      Ally* a = allyOn(7);
      ASSERT_NE(a, nullptr);
      std::optional<unit_figure::Figure> f = unit_figure::of(*a);
      ASSERT_TRUE(f.has_value());
      const std::string name = unit_figure::pictureName(a->animalType, tier, false);
      ArtTable::Box opaque = opaqueBox(*app::ArtLibrary::shared().picture(name));
      float seen = f->picture.h * (opaque[3] - opaque[1]);
      EXPECT_GE(seen, previous - 0.5f) << name << " looks smaller than the tier below it";
      EXPECT_NEAR(f->rect.h, seen, 3) << name << ": the reported figure is the opaque part";
      previous = seen;
    }
  }
}

}  // namespace
