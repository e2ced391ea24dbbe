// Window-side settings: pointer coordinates, the screenshot timing and font flags.
#include <gtest/gtest.h>

#include <vector>

#include "app/AppSettings.h"
#include "app/desktop/PointerMap.h"

namespace {

TEST(PointerMapTest, WindowPointsAndTouchFractionsBecomeScreenPixels) {
  struct Case {
    app::PointerMap map;
    float x, y;      // window points, or touch fractions
    bool touch;
    float sx, sy;    // screen pixels
  };
  const Case cases[] = {
      {{540, 960, 540, 960}, 100, 200, false, 100, 200},
      {{270, 480, 540, 960}, 100, 200, false, 200, 400},  // high-density display: 2 pixels a point
      {{540, 960, 540, 960}, 0.5f, 0.25f, true, 270, 240},
      {{0, 0, 540, 960}, 10, 10, false, 5400, 9600},      // a window reported as empty does not divide by 0
  };
  for (const Case& c : cases) {
    engine::Vec2 p = c.touch ? c.map.fromTouch(c.x, c.y) : c.map.fromWindow(c.x, c.y);
    EXPECT_FLOAT_EQ(p.x, c.sx);
    EXPECT_FLOAT_EQ(p.y, c.sy);
  }
}

AppSettings parse(std::vector<const char*> args, std::string& error) {
  args.insert(args.begin(), "plonko-gurbit");
  return AppSettings::parse(static_cast<int>(args.size()), const_cast<char**>(args.data()), error);
}

TEST(DesktopSettingsTest, ScreenshotAfterAndFontFlags) {
  std::string error;
  AppSettings s = parse({"--screenshot", "a.png", "--screenshot-after", "2.5", "--font", "/f.ttf"}, error);
  EXPECT_EQ(error, "");
  EXPECT_DOUBLE_EQ(s.screenshotAfter, 2.5);
  EXPECT_EQ(s.font, "/f.ttf");
  for (const char* bad : {"-1", "soon", "", "nan"}) {
    error.clear();
    parse({"--screenshot-after", bad}, error);
    EXPECT_NE(error, "") << bad;
  }
  error.clear();
  parse({"--font"}, error);
  EXPECT_NE(error, "");
}

}  // namespace
