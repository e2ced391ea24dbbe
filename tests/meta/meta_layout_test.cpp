// Every button of every home-screen popup can be reached by the pointer once its popup is open:
// it lies on the screen and nothing of the popup (or the toast) covers it.
#include "MetaFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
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

// Walks from the hit object up through its parents to the first one with an enabled component that
// wants the pointer, or gives null. A ray often meets a label or image inside a button, and this
// maps it back to the button that would react.
GameObject* takesPointer(GameObject* hit) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (c->wantsPointer() && c->isActiveAndEnabled()) return t->gameObject();
  return nullptr;
}

class PopupLayoutTest : public MetaTest {};

TEST_F(PopupLayoutTest, EveryButtonOfAnOpenPopupIsOnScreenAndUncovered) {
  PrefData::set_animal_level(15);
  PrefData::set_human_level(15);
  startGame();
  // Keeps the toast's graphics in the scene, so the rays also tell whether it blocks a button.
  ui().NotiPopup->ShowNoti("a toast over the popup", true);
  // Pairs each popup with the argument for its Show. The wheel appears twice because its free and
  // video buttons are not shown together. std::any keeps the exact type, so the int64_t is spelled
  // out; a plain 10 would be stored as an int.
  const std::vector<std::pair<Popup*, std::any>> popups = {
      {ui().dailyRewardPopup, 8},      {ui().luckyWheelPopup, true}, {ui().luckyWheelPopup, false},
      {ui().luckyBoxPopup, {}},        {ui().summonPopup, {}},       {ui().dictionaryPopup, {}},
      {ui().offlineEarningPopup, int64_t{10}}, {ui().giftPopup, {}}, {ui().only1TimePopup, {}},
      {ui().newLevelPopup, std::vector<int>{0, 0}}, {ui().newMapPopup, 0}, {ui().settingPopup, {}},
      {ui().ratingPopup, {}}};
  const Rect screen{0, 0, static_cast<float>(engine_->screenWidth()), static_cast<float>(engine_->screenHeight())};
  for (const auto& [popup, data] : popups) {
    popup->Show(data);
    // Gives the popup time to settle before the button positions are measured.
    advance(0.4);
    int buttons = 0;
    for (Button* b : popup->gameObject()->getComponentsInChildren<Button>()) {
      ++buttons;
      Rect r = b->gameObject()->getComponent<RectTransform>()->screenRect();
      Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
      const std::string what = popup->gameObject()->name() + "/" + b->gameObject()->name();
      EXPECT_TRUE(c.x > screen.x && c.y > screen.y && c.x < screen.w && c.y < screen.h) << what;
      std::vector<GameObject*> hits = engine_->eventSystem().raycastAll(c);
      // The front hit decides, since that is what the pointer meets first. With no hit the left
      // side is null and the check fails as well.
      EXPECT_EQ(hits.empty() ? nullptr : takesPointer(hits.front()), b->gameObject())
          << what << " is covered by " << (hits.empty() ? "nothing" : hits.front()->name());
    }
    // Without this, a popup with no buttons found would pass unchecked.
    EXPECT_GT(buttons, 0) << popup->gameObject()->name();
    // Switches the popup off at once instead of playing its closing, so it cannot cover the next
    // one.
    popup->gameObject()->setActive(false);
  }
}

}  // namespace
