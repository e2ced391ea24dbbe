// Each home-screen popup drawn off screen: its panel shows above the HUD. With PLONKO_SHOT_DIR set,
// the pictures are also written there as <popup>.png, for looking at the layouts.
#include <cstdlib>
#include <filesystem>
#include <set>

#include "MetaFixture.h"
#include "app/RenderFixture.h"
#include "app/desktop/ArtLibrary.h"
#include "app/desktop/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "meta/DailyReward.h"
#include "meta/DictionaryPopup.h"
#include "meta/GiftPopup.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/NewLevelPopup.h"
#include "meta/NewMapPopup.h"
#include "meta/OfflineEarningPopup.h"
#include "meta/Only1TimePopup.h"
#include "meta/RatingPopup.h"
#include "meta/SettingPopup.h"
#include "meta/SummonPopup.h"

using namespace engine;

namespace {

// The dummy video setup is chosen in the constructor, which GoogleTest runs before SetUp and the
// test body, so it is in place before anything here renders.
class MetaPopupRenderTest : public MetaTest {
 protected:
  MetaPopupRenderTest() { rendertest::useDummyVideo(); }
};

TEST_F(MetaPopupRenderTest, EveryPopupDrawsItsPanelAboveTheHud) {
  PrefData::set_level_unlock(6);
  PrefData::set_animal_level(4);
  PrefData::set_human_level(3);
  // OpenBox(4) below needs a key: with none held, a chest only answers with the toast "Collect
  // more keys".
  LuckyBoxPopup::set_key_count(3);
  startGame();
  lc().UpdatePrice();
  const char* dir = std::getenv("PLONKO_SHOT_DIR");
  // Each popup is paired with the argument its Show takes. std::any keeps the exact type, so a
  // value must be written as the type that is read back: a plain 200 would be held as int, and an
  // any_cast to int64_t would not match it. A bare {} passes an empty any.
  const std::vector<std::pair<Popup*, std::any>> popups = {
      {ui().dailyRewardPopup, 3}, {ui().luckyWheelPopup, true}, {ui().luckyBoxPopup, {}}, {ui().summonPopup, {}},
      {ui().dictionaryPopup, {}}, {ui().offlineEarningPopup, int64_t{200}}, {ui().giftPopup, {}}, {ui().only1TimePopup, {}},
      {ui().newLevelPopup, std::vector<int>{0, 3}}, {ui().newMapPopup, 2}, {ui().settingPopup, {}}, {ui().ratingPopup, {}}};
  for (const auto& [popup, data] : popups) {
    popup->Show(data);
    advance(0.6);
    if (popup == ui().luckyBoxPopup) ui().luckyBoxPopup->OpenBox(4);
    if (popup == ui().ratingPopup) ui().ratingPopup->SelectStar(4);
    rendertest::Picture pic = rendertest::render(*engine_);
    ASSERT_TRUE(pic.valid());
    const std::string name = popup->gameObject()->name();
    if (dir) {
      EXPECT_TRUE(app::Screenshot::save(*engine_, std::string(dir) + "/" + name + ".png"));
    }
    // The checks use the rectangle of main, the panel itself, and not that of the popup's root
    // object.
    Rect r = popup->main->gameObject()->getComponent<RectTransform>()->screenRect();
    // The expected colour is read from the panel's own Image, so recolouring a panel needs no
    // change here.
    const Color panel = popup->main->gameObject()->getComponent<Image>()->color;
    // Inside the bottom corners (the panel's corners are rounded).
    EXPECT_TRUE(rendertest::colourAt(pic, {r.x + 12, r.y + r.h - 12}, panel)) << name;
    // A panel with x 20 and width 500 is sampled at x 32 and x 508, both 12 px above its bottom
    // edge. Anything drawn over the panel at those points changes the colour found and fails the
    // check.
    EXPECT_TRUE(rendertest::colourAt(pic, {r.x + r.w - 12, r.y + r.h - 12}, panel)) << name;
    // Switched off directly, so that this popup is not in the next one's picture.
    popup->gameObject()->setActive(false);
  }
}

// The gift popup shows the art table's gift picture (many shades), not a flat stand-in box.
TEST_F(MetaPopupRenderTest, TheGiftPopupShowsTheGiftPicture) {
  std::filesystem::path dir = app::ArtLibrary::defaultDir();
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no art folder at " << dir << ": run scripts/setup";
  app::ArtLibrary::configure(content_->art, dir);
  PrefData::set_level_unlock(6);
  startGame();
  ui().giftPopup->Show({});
  advance(0.6);
  const Transform* box = ui().giftPopup->main->find("gift_box");
  ASSERT_NE(box, nullptr);
  Rect r = box->gameObject()->getComponent<RectTransform>()->screenRect();
  rendertest::Picture pic = rendertest::render(*engine_);
  ASSERT_TRUE(pic.valid());
  std::set<uint32_t> colours;
  // share() is called only for its walk over the rectangle, and its result is dropped. The
  // predicate packs each colour it is given into one number, so that (255, 128, 0) becomes
  // 0xFF8000, and the set keeps the distinct ones. Alpha is left out.
  pic.share(r, [&](SDL_Color c) { return colours.insert(c.r << 16 | c.g << 8 | c.b).second; }, 4);
  EXPECT_GT(colours.size(), 60u) << "a picture's shades in the gift's box";
  if (const char* shots = std::getenv("PLONKO_SHOT_DIR")) {
    // The suffix keeps this picture apart from the one the test above names after the popup's
    // object.
    EXPECT_TRUE(app::Screenshot::save(*engine_, std::string(shots) + "/GiftPopup-pictures.png"));
  }
  app::ArtLibrary::reset();
}

}  // namespace
