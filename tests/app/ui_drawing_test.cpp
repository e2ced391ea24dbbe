// Generic UI drawing: images, fills, texts, scales and sorting orders come from the components
// alone, on screen canvases and in the world.
#include <SDL_image.h>

#include "RenderFixture.h"
#include "app/Runner.h"
#include "engine/TempDir.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/DrawList.h"
#include "app/desktop/PictureCache.h"
#include "app/desktop/TextCache.h"
#include "app/desktop/UiDrawer.h"
#include "engine/ui/Button.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using rendertest::Picture;

namespace {

const SDL_Color kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// Gives a test an engine with a 540 x 960 screen and no real display, and helpers to build a
// canvas, put images on it and render a frame into a picture whose pixels can be read.
class UiDrawingTest : public ::testing::Test {
 protected:
  UiDrawingTest() {
    rendertest::useDummyVideo();
    Log::setConsole(false);
    Engine::Config c;
    c.rethrowErrors = true;
    engine_ = std::make_unique<Engine>(c);  // 540 x 960
  }
  ~UiDrawingTest() override {
    // The engine goes first, while console logging is still off, so messages from its teardown
    // stay out of the test output.
    engine_.reset();
    Log::setConsole(true);
  }
  // A canvas authored at 1080 x 1920: one canvas unit is half a screen pixel.
  GameObject* canvas(int order = 0) { return createCanvas("Canvas", {1080, 1920}, order); }
  // Position and size are in canvas units from the parent's centre, with y pointing up. An x of
  // -250 is 125 pixels left of the centre, at column 145.
  Image* image(Transform* parent, Vec2 pos, Vec2 size, Color color) {
    GameObject* o = createUiObject("img", parent, pos, size);
    auto* img = o->addComponent<Image>();
    img->color = color;
    return img;
  }
  Picture shot() { return rendertest::render(*engine_); }
  std::unique_ptr<Engine> engine_;
};

// A case changes one property of the same image and then probes two pixels: one that must be red
// and one that must not. The second probe lies just beyond the expected edge, or where the
// unchanged image would have been.
TEST_F(UiDrawingTest, ImageFillsAndScalesFollowTheComponents) {
  // Each case: a 400 x 200 red image at the centre, (200 x 100 px on screen: x 170..370, y 430..530).
  struct Case {
    const char* what;
    std::function<void(Image*)> setup;
    // A negative `red` means that nothing may be drawn, so only the second pixel is probed.
    Vec2 red, notRed;  // a pixel inside the drawn part, one outside it
  };
  // Half a horizontal fill covers x 170..270, so 260 is red and 280 is not. A quarter of a
  // vertical fill covers the lowest 25 pixels, y 505..530. A quarter of the radial fill is the top
  // right quadrant. Scaled by half, the image covers x 220..320 and y 455..505. Turned a quarter,
  // it covers x 220..320 and y 380..580, which holds (270, 395) but no longer (175, 435).
  const Case cases[] = {
      {"simple", [](Image*) {}, {175, 435}, {165, 480}},
      {"horizontal fill from the left", [](Image* i) { i->type = Image::Type::Filled; i->fillAmount = 0.5f; }, {260, 480}, {280, 480}},
      {"vertical fill from the bottom",
       [](Image* i) { i->type = Image::Type::Filled; i->fillMethod = Image::FillMethod::Vertical; i->fillAmount = 0.25f; },
       {270, 525}, {270, 500}},
      {"radial fill clockwise from the top",
       [](Image* i) { i->type = Image::Type::Filled; i->fillMethod = Image::FillMethod::Radial360; i->fillAmount = 0.25f; },
       {300, 460}, {240, 460}},
      {"scale about the pivot (a popup opening)", [](Image* i) { i->transform().setLocalScale({0.5f, 0.5f, 1}); }, {225, 460}, {215, 480}},
      {"parent's scale shrinks the child",
       [](Image* i) { i->transform().parent()->setLocalScale({0.5f, 0.5f, 1}); }, {225, 460}, {215, 480}},
      {"turned a quarter about its pivot (an arrow)", [](Image* i) { i->transform().setLocalEulerAngles({0, 0, 90}); },
       {270, 395}, {175, 435}},
      {"inactive object", [](Image* i) { i->gameObject()->setActive(false); }, {-1, -1}, {270, 480}},
      {"disabled image", [](Image* i) { i->setEnabled(false); }, {-1, -1}, {270, 480}},
      {"transparent colour", [](Image* i) { i->color.a = 0; }, {-1, -1}, {270, 480}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* cv = canvas();
    // A full-size panel between canvas and image gives the parent-scale case something to shrink
    // without touching the canvas. Both share one centre, so that case has the same result as
    // scaling the image itself.
    GameObject* panel = createUiObject("panel", &cv->transform(), {0, 0}, {1080, 1920});
    Image* img = image(&panel->transform(), {0, 0}, {400, 200}, {1, 0, 0});
    c.setup(img);
    Picture pic = shot();
    ASSERT_TRUE(pic.valid());
    if (c.red.x >= 0) {
      EXPECT_TRUE(rendertest::near(pic.at(c.red), kRed)) << "inside";
    }
    EXPECT_FALSE(rendertest::near(pic.at(c.notRed), kRed)) << "outside";
    // Removed at once, so the next case's frame does not show this image too.
    destroyImmediate(cv);
  }
}

TEST_F(UiDrawingTest, ButtonsThatCannotBeUsedAreGreyAndTextsKeepTheirContrast) {
  GameObject* cv = canvas();
  Image* on = image(&cv->transform(), {-250, 0}, {400, 200}, {1, 0, 0});
  on->gameObject()->addComponent<Button>();
  Image* off = image(&cv->transform(), {250, 0}, {400, 200}, {1, 0, 0});
  off->gameObject()->addComponent<Button>()->interactable = false;
  // A white label on a pale panel is drawn dark; on a dark panel it stays white.
  Image* pale = image(&cv->transform(), {0, 500}, {1000, 200}, {0.98f, 0.92f, 0.7f});
  // 500 canvas units are 250 pixels: the pale panel covers y 180..280 and the dark one y 680..780.
  // The areas sampled below lie inside them, clear of the edges.
  Image* dark = image(&cv->transform(), {0, -500}, {1000, 200}, {0.1f, 0.1f, 0.2f});
  // The labels set no colour of their own, so any difference between the two comes from the panel
  // behind.
  for (Image* panel : {pale, dark}) {
    auto* t = createUiObject("label", &panel->transform(), {0, 0}, {1000, 200})->addComponent<Text>();
    t->text = "胜利胜利胜利";
    t->fontSize = 120;
  }
  Picture pic = shot();
  EXPECT_TRUE(rendertest::near(pic.at(145, 480), kRed)) << "usable";
  SDL_Color grey = pic.at(395, 480);
  // Grey means the channels are nearly equal and below 200, which rules out both the original red
  // and plain white.
  EXPECT_TRUE(std::abs(grey.r - grey.g) < 8 && std::abs(grey.g - grey.b) < 8 && grey.r < 200) << int(grey.r) << "," << int(grey.g);
  auto darkGlyph = [](SDL_Color c) { return c.r < 60 && c.g < 60 && c.b < 80; };
  auto whiteGlyph = [](SDL_Color c) { return c.r > 230 && c.g > 230 && c.b > 230; };
  // At least a twentieth of the area must be glyph pixels; a label that was not drawn would give a
  // share of 0.
  EXPECT_GT(pic.share({70, 200, 400, 60}, darkGlyph), 0.05) << "dark text on the pale panel";
  EXPECT_EQ(pic.share({70, 200, 400, 60}, whiteGlyph), 0.0);
  EXPECT_GT(pic.share({70, 700, 400, 60}, whiteGlyph), 0.05) << "white text on the dark panel";
  EXPECT_GE(app::UiDrawer::contrast(app::UiDrawer::readableOn(Color::white(), {0.98f, 0.92f, 0.7f}), {0.98f, 0.92f, 0.7f}), 4.5f);
  // White on black gives (1 + 0.05) / (0 + 0.05) = 21, the top of the contrast scale on which the
  // 4.5 above is measured.
  EXPECT_NEAR(app::UiDrawer::contrast(Color::white(), Color::black()), 21, 0.01);
}

// The canvas with the higher order is created first, so drawing in creation order would put red
// over blue. Blue covers x 170..370 and red x 120..420, so column 150 shows red alone.
TEST_F(UiDrawingTest, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
  GameObject* top = canvas(5);
  image(&top->transform(), {0, 0}, {400, 400}, {0, 0, 1});
  GameObject* below = canvas(0);
  image(&below->transform(), {0, 0}, {600, 600}, {1, 0, 0});
  Picture pic = shot();
  EXPECT_TRUE(rendertest::near(pic.at(270, 480), kBlue));
  EXPECT_TRUE(rendertest::near(pic.at(270 - 120, 480), kRed));
}

// The same text is drawn three times in one box covering x 20..520 and y 430..530, with only the
// alignment changed. The black image behind it makes the green glyphs easy to tell apart.
TEST_F(UiDrawingTest, TextIsDrawnInItsColourAndAlignment) {
  GameObject* cv = canvas();
  image(&cv->transform(), {0, 0}, {1000, 200}, {0, 0, 0});
  struct Case {
    Text::Align align;
    float x0, x1;  // screen columns where the glyphs must fall
  };
  for (Case c : {Case{Text::Align::Left, 20, 140}, Case{Text::Align::Center, 200, 340}, Case{Text::Align::Right, 400, 520}}) {
    GameObject* o = createUiObject("label", &cv->transform(), {0, 0}, {1000, 200});
    auto* t = o->addComponent<Text>();
    t->text = "关卡 12";  // Chinese and Latin from the one font
    t->fontSize = 80;
    t->color = {0, 1, 0};
    t->alignment = c.align;
    Picture pic = shot();
    auto green = [](SDL_Color p) { return p.g > 150 && p.r < 80 && p.b < 80; };
    EXPECT_GT(pic.share({c.x0, 430, c.x1 - c.x0, 100}, green), 0.05) << static_cast<int>(c.align);
    // A strip across the whole width, y 380..420, ends 10 pixels above the box and would catch
    // glyphs placed too high.
    EXPECT_EQ(pic.share({0, 380, 540, 40}, green), 0.0) << "nothing above the box";
    // Without this the next alignment's frame would still contain the previous label.
    destroyImmediate(o);
  }
}

// A health bar hangs on a unit without any canvas. The unit at (2, 1, 10) and the bar's offset (0,
// 1, 0) put the bar's centre at (2, 2, 10), the point projected below.
TEST_F(UiDrawingTest, WorldSpaceUiFacesTheCameraAtItsProjectedPlace) {
  GameObject* cam = GameObject::create("cam");
  cam->setTag("MainCamera");
  auto* camera = cam->addComponent<Camera>();
  camera->backgroundColor = Color::black();
  GameObject* unit = GameObject::create("unit");
  unit->transform().setPosition({2, 1, 10});
  GameObject* bar = GameObject::create("hp_bar", &unit->transform());
  bar->transform().setLocalPosition({0, 1, 0});
  bar->addComponent<RectTransform>()->sizeDelta = {2, 0.5f};
  bar->addComponent<Image>()->color = {0, 0, 1};
  GameObject* fill = GameObject::create("fill", &bar->transform());
  // Stretched to its parent's size, so half a fill covers half the bar and leaves the blue parent
  // visible beside it.
  fill->addComponent<RectTransform>()->stretch();
  auto* img = fill->addComponent<Image>();
  img->color = {1, 0, 0};
  img->type = Image::Type::Filled;
  img->fillAmount = 0.5f;

  Picture pic = shot();
  Vec3 c = camera->WorldToScreenPoint({2, 2, 10});
  // About 83 pixels per unit, which makes the 2 x 0.5 bar roughly 166 x 42 pixels. The probes half
  // a unit to either side fall in the middle of the red and the blue half; the one 0.4 units off
  // the centre line lies beyond the bar's half height of 0.25.
  float ppu = 960 / (2 * std::tan(30 * kDeg2Rad)) / 10;  // pixels per world unit at distance 10
  EXPECT_TRUE(rendertest::near(pic.at(static_cast<int>(c.x - 0.5f * ppu), static_cast<int>(c.y)), kRed)) << "filled half";
  EXPECT_TRUE(rendertest::near(pic.at(static_cast<int>(c.x + 0.5f * ppu), static_cast<int>(c.y)), kBlue)) << "empty half";
  EXPECT_FALSE(rendertest::near(pic.at(static_cast<int>(c.x), static_cast<int>(c.y - 0.4f * ppu)), kBlue)) << "0.25 tall";
  // Behind the camera nothing is drawn.
  unit->transform().setPosition({0, 0, -10});
  Picture behind = shot();
  // The background is black and the bar red and blue, so a single pixel with red or blue in it
  // means the bar was drawn.
  EXPECT_EQ(behind.share({0, 0, 540, 960}, [](SDL_Color p) { return p.r > 0 || p.b > 0; }), 0.0);
}

// The size changes after the canvas was built, so the canvas must adapt: 1080 units on 360 pixels
// is a third, and the image becomes about 133 x 67 pixels around (180, 320).
TEST_F(UiDrawingTest, ScreenshotCommandWritesAPngOfTheScreenSize) {
  image(&canvas()->transform(), {0, 0}, {400, 200}, {1, 0, 0});
  engine_->setScreenSize(360, 640);
  testing_support::TempDir dir;
  std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(app::writeScreenshot(*engine_, path));
  app::SurfacePtr back(IMG_Load(path.c_str()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->w, 360);
  EXPECT_EQ(back->h, 640);
  // Hands the surface over and leaves `back` empty, so the size checks have to come before it.
  rendertest::Picture pic{std::move(back)};
  EXPECT_TRUE(rendertest::near(pic.at(180, 320), kRed)) << "the canvas scaled to the smaller screen";
  LogCapture log;
  // The folder does not exist, and writing must not create it: the call returns false and logs an
  // error that contains the path.
  EXPECT_FALSE(app::writeScreenshot(*engine_, (dir / "missing" / "shot.png").string()));
  EXPECT_TRUE(log.contains(LogLevel::Error, "missing"));
}

// Both rectangles cover the whole surface, so the final colour tells which range was drawn last.
// Red was recorded first but is played last, and must win.
TEST(DrawListTest, RangesStayApartSoDepthSortedItemsDrawInTheirOwnOrder) {
  rendertest::useDummyVideo();
  app::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 20, 10, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.get());
  ASSERT_NE(r, nullptr);
  {
    // The cache is built on the renderer, so the enclosing block ends its life before the renderer
    // is destroyed.
    app::TextCache texts(r);
    app::DrawList list;
    // A mark is the list's position at that moment. The two marks and the final size bound two
    // ranges, a to b for red and b to end for blue, with the end not included.
    size_t a = list.mark();
    list.rect(0, 0, 20, 10, kRed);
    size_t b = list.mark();
    list.rect(0, 0, 20, 10, kBlue);
    size_t end = list.size();
    // Both ranges go into one batch, so the batch too has to keep the order in which they were
    // played.
    app::GeometryBatch out;
    list.play(r, texts, b, end, out);  // the later range first ...
    list.play(r, texts, a, b, out);    // ... then the earlier one on top
    out.flush(r);
    // SDL queues drawing commands; without this flush the surface could be read before they have
    // been carried out.
    SDL_RenderFlush(r);
    rendertest::Picture pic{std::move(s)};
    EXPECT_TRUE(rendertest::near(pic.at(10, 5), kRed));
    // The picture took over the surface and would free it at the end of the block, while the
    // renderer still draws to it. Moving it back keeps it alive until the renderer is gone.
    s = std::move(pic.surface);
  }
  SDL_DestroyRenderer(r);
}

// A turned picture is drawn from a turned copy: clockwise about the rectangle's centre, the same
// way SDL turns a copy, and for negative angles too.
TEST(PictureCacheTest, TurnedPicturesTurnClockwiseAboutTheirCentre) {
  rendertest::useDummyVideo();
  testing_support::TempDir dir;
  {
    // 40 x 20: red left half, blue right half (the loader reads the file by its content).
    app::SurfacePtr art(SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Rect left{0, 0, 20, 20}, right{20, 0, 20, 20};
    SDL_FillRect(art.get(), &left, 0xFFFF0000u);
    SDL_FillRect(art.get(), &right, 0xFF0000FFu);
    ASSERT_EQ(IMG_SavePNG(art.get(), (dir / "bar.webp").string().c_str()), 0);
  }
  ArtTable table;
  // Maps the picture name to the file name without its ending, here bar.webp in the temporary
  // folder.
  table.codes["bar"] = "bar";
  app::ArtLibrary library(table, dir.path());
  struct Case {
    float angle;
    SDL_Point red, blue, empty;  // where each half lands in the 100 x 100 frame, and a bare spot
  };
  // The rectangle covers x 30..70 and y 40..60 around (50, 50). At 90 degrees the red left half
  // moves to the top, (50, 40), and at -90 to the bottom. The bare spot lies inside the bar's
  // other orientation: (35, 50) is covered when it lies flat and free when it stands upright, so a
  // picture that was not turned fails.
  const Case cases[] = {{0, {40, 50}, {60, 50}, {50, 35}},
                        {90, {50, 40}, {50, 60}, {35, 50}},
                        {-90, {50, 60}, {50, 40}, {35, 50}},
                        {180, {60, 50}, {40, 50}, {50, 35}}};
  for (const Case& c : cases) {
    app::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, 0xFFFFFFFFu);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.get());
    ASSERT_NE(r, nullptr);
    {
      app::PictureCache pictures(r, &library);
      app::PictureOp op;
      op.name = "bar";
      op.rect = {30, 40, 40, 20};
      op.angle = c.angle;
      pictures.draw(op);
      SDL_RenderFlush(r);
    }
    SDL_DestroyRenderer(r);
    // The surface is read only after the cache and then the renderer have gone; the pixels stay in
    // it.
    rendertest::Picture pic{std::move(s)};
    EXPECT_TRUE(rendertest::near(pic.at(c.red.x, c.red.y), kRed)) << c.angle;
    EXPECT_TRUE(rendertest::near(pic.at(c.blue.x, c.blue.y), kBlue)) << c.angle;
    EXPECT_TRUE(rendertest::near(pic.at(c.empty.x, c.empty.y), SDL_Color{255, 255, 255, 255})) << c.angle;
  }
}

// Large opaque parts are copied from solid textures instead of filled: the pixels are exactly
// those a fill gives, for wide and narrow rows, ragged polygon ends and blended colours alike.
TEST(SolidFillTest, CopiedPartsGiveTheSamePixelsAsFills) {
  rendertest::useDummyVideo();
  // Draws one fixed scene and returns its surface. The flag decides only whether playAll gets a
  // picture cache: with one, large opaque parts may be copied; with a null pointer they are
  // filled.
  auto draw = [](bool solids) {
    app::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, 0xFF204060u);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s.get());
    {
      app::TextCache texts(r);
      app::PictureCache pictures(r);
      app::DrawList list;
      // Matches the surface size. The first rectangle runs from x -10 to 310, so it sticks out on
      // both sides of this area.
      list.setScreen(300, 200);
      list.rect(-10, 5, 320, 40, SDL_Color{200, 180, 20, 255});                 // wider than the screen
      list.ellipse(20, 30, 150, 120, SDL_Color{30, 200, 90, 255});               // ragged row ends
      SDL_FPoint trapezoid[4] = {{160, 60}, {290, 70}, {280, 190}, {175, 150}};
      list.polygon(trapezoid, 4, SDL_Color{250, 250, 250, 255});
      list.rect(100, 100, 150, 60, SDL_Color{0, 0, 0, 140});                      // blended
      list.rect(5, 150, 10, 40, SDL_Color{255, 0, 0, 255});                       // narrow
      app::GeometryBatch out;
      list.playAll(r, texts, out, solids ? &pictures : nullptr);
      out.flush(r);
      SDL_RenderFlush(r);
    }
    SDL_DestroyRenderer(r);
    return s;
  };
  app::SurfacePtr copied = draw(true), filled = draw(false);
  int differing = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      // The pitch is in bytes and a pixel takes four, so pitch / 4 is the distance between rows in
      // pixels, including any padding at the row's end.
      auto px = [&](const app::SurfacePtr& s) { return static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x]; };
      differing += px(copied) != px(filled);
    }
  // All 60000 pixels are compared with no tolerance, so a rounding difference at one edge or in
  // the blended rectangle is enough to fail.
  EXPECT_EQ(differing, 0);
}

}  // namespace
