// A font file far larger than any font (a wrong --font path) is refused with a line, unread,
// instead of being loaded whole into memory.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/desktop/FontLocator.h"
#include "app/desktop/TextCache.h"
#include "engine/TempDir.h"
#include "engine/core/Log.h"

TEST(FontLimitTest, AFontFileAboveTheLimitIsNotLoaded) {
  testing_support::TempDir dir;
  const auto huge = dir / "huge.ttf";
  { std::ofstream(huge).put('x'); }
  std::filesystem::resize_file(huge, (128u << 20) + 1);  // sparse: no disk is used
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  app::FontLocator::setOverride(huge.string());
  {
    engine::Log::setConsole(false);
    engine::LogCapture log;
    app::TextCache cache(renderer);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "is larger than 134217728 bytes; it is not used")) << huge;
    engine::Log::setConsole(true);
  }
  app::FontLocator::setOverride("");
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
