// Each home-screen popup drawn off screen: its panel shows above the HUD. With PLONKO_SHOT_DIR set,
// the pictures are also written there as <popup>.png, for looking at the layouts.
#include <cstdlib>

#include "MetaFixture.h"
#include "app/RenderFixture.h"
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

class MetaPopupRenderTest : public MetaTest {
 protected:
  // This runs after the MetaTest constructor but before SetUp, so the dummy video is chosen before
  // the test starts the game.
  MetaPopupRenderTest() { rendertest::useDummyVideo(); }
};

TEST_F(MetaPopupRenderTest, EveryPopupDrawsItsPanelAboveTheHud) {
  PrefData::set_level_unlock(6);
  PrefData::set_animal_level(4);
  PrefData::set_human_level(3);
  // OpenBox(4) further down needs a key to spend.
  LuckyBoxPopup::set_key_count(3);
  startGame();
  lc().UpdatePrice();
  const char* dir = std::getenv("PLONKO_SHOT_DIR");
  // Each popup is paired with the data its Show expects. std::any matches on the exact type, so
  // the minutes must be written as int64_t and not as a plain int; {} is an empty value.
  const std::vector<std::pair<Popup*, std::any>> popups = {
      {ui().dailyRewardPopup, 3}, {ui().luckyWheelPopup, true}, {ui().luckyBoxPopup, {}}, {ui().summonPopup, {}},
      {ui().dictionaryPopup, {}}, {ui().offlineEarningPopup, int64_t{200}}, {ui().giftPopup, {}}, {ui().only1TimePopup, {}},
      {ui().newLevelPopup, std::vector<int>{0, 3}}, {ui().newMapPopup, 2}, {ui().settingPopup, {}}, {ui().ratingPopup, {}}};
  for (const auto& [popup, data] : popups) {
    popup->Show(data);
    // Gives the opening time to finish before the picture is taken.
    advance(0.6);
    if (popup == ui().luckyBoxPopup) ui().luckyBoxPopup->OpenBox(4);
    if (popup == ui().ratingPopup) ui().ratingPopup->SelectStar(4);
    rendertest::Picture pic = rendertest::render(*engine_);
    // Later checks read pixels from the picture, so an invalid one ends the test here.
    ASSERT_TRUE(pic.valid());
    const std::string name = popup->gameObject()->name();
    if (dir) {
      EXPECT_TRUE(app::Screenshot::save(*engine_, std::string(dir) + "/" + name + ".png"));
    }
    Rect r = popup->main->gameObject()->getComponent<RectTransform>()->screenRect();
    const Color panel = popup->main->gameObject()->getComponent<Image>()->color;
    // Inside the bottom corners (the panel's corners are rounded).
    EXPECT_TRUE(rendertest::colourAt(pic, {r.x + 12, r.y + r.h - 12}, panel)) << name;
    // The rectangle's y grows downwards, so y + h is the bottom edge. A panel at x 100 with width
    // 400 is sampled at x 112 and 488.
    EXPECT_TRUE(rendertest::colourAt(pic, {r.x + r.w - 12, r.y + r.h - 12}, panel)) << name;
    // Switched off directly instead of through Hide, so no closing time is needed and this popup
    // cannot cover the next one.
    popup->gameObject()->setActive(false);
  }
}

}  // namespace
