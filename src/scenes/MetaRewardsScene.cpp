// The daily calendar, the lucky wheel and the lucky box.
#include <cmath>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/text/Texts.h"
#include "foundation/ButtonEffectLogic.h"
#include "meta/DailyReward.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/LuckyWheelPopup.h"
#include "meta/UIController.h"
#include "scenes/GameContent.h"
#include "scenes/MetaPopupParts.h"

using namespace engine;

namespace scenes::meta_ui {
namespace {

// The reward list needs an entry for each of the kDays days, as it is indexed without a check, and
// kDays must not exceed the seven positions below.
void buildDaily(Transform* ui, UIController* uic, const MetaContent& meta) {
  auto* p = shell<DailyReward>("DailyRewardPopup", ui, Color{0.95f, 0.9f, 0.8f}, engine::tr("daily.title"));
  p->rewards = meta.daily_rewards;
  // Four days in the upper line and three centred under them.
  const Vec2 pos[7] = {{-330, 260}, {-110, 260}, {110, 260}, {330, 260}, {-220, -60}, {0, -60}, {220, -60}};
  for (int k = 0; k < MetaContent::kDays; ++k) {
    GameObject* b = button("day" + std::to_string(k + 1), p->main, pos[k], {200, 280}, Color{0.98f, 0.8f, 0.45f});
    label("text", &b->transform(), {0, 100}, {200, 60}, engine::Texts::format("daily.day", {std::to_string(k + 1)}), 40)->color = kDark;
    const size_t n = p->rewards[static_cast<size_t>(k)].items.size();
    const float step = 60;
    // Centres the tiles on the button: three units start at -60 and stand at -60, 0 and 60. With
    // no units n - 1 wraps round, but the start is then never used because unitTiles has nothing
    // to draw.
    unitTiles(&b->transform(), p->rewards[static_cast<size_t>(k)], {-step * static_cast<float>(n - 1) / 2, 0}, step, 54);
    // The marker of the current day: a turning square in the button's corner.
    Image* mark = picture("highlight", &b->transform(), {70, -100}, {50, 50}, Color{1, 0.2f, 0.2f});
    // Markers and button effects are added in day order, so index k in both lists is the day that
    // PressDay(k) receives.
    p->highlights.push_back(mark->gameObject());
    p->btns.push_back(b->getComponent<ButtonEffectLogic>());
    onClick(b, [p, k] { p->PressDay(k); });
  }
  p->btn_claim = captioned("btn_claim", p->main, {-210, -380}, {380, 140}, kGreen, engine::tr("common.claim"), [p] { p->Claim(); }, 52);
  p->btn_claimx2 = captioned("btn_claimx2", p->main, {210, -380}, {380, 140}, kOrange, engine::tr("common.claim_video"), [p] { p->ClaimByVideo(); }, 52);
  // This button lies across the middle of the two above, on the same line, and all three are left
  // active here; they are not meant to be seen together.
  p->btn_claim_next_day =
      captioned("btn_claim_next_day", p->main, {0, -380}, {520, 140}, kOrange, engine::tr("daily.claim_next_day"), [p] { p->ClaimNextDay(); }, 52);
  uic->dailyRewardPopup = p;
}

// Segments and hub are children of the wheel object and turn with it; the pointer and the ring of
// bulbs hang on the panel and stay put.
void buildWheel(Transform* ui, UIController* uic) {
  auto* p = shell<LuckyWheelPopup>("LuckyWheelPopup", ui, Color{0.35f, 0.2f, 0.5f}, engine::tr("wheel.title"));
  // The shell paints titles black, which would be hard to read on this dark panel.
  p->main->find("title")->gameObject()->getComponent<Text>()->color = Color::white();
  GameObject* wheel = createUiObject("wheel", p->main, {0, 60}, {640, 640});
  auto* disc = wheel->addComponent<Image>();
  disc->sprite = "circle";
  disc->color = Color{0.98f, 0.85f, 0.55f};
  disc->raycastTarget = false;
  p->wheel = &wheel->transform();
  for (int k = 0; k < LuckyWheelPopup::kSegments; ++k) {
    // Segment k lies 45 x k degrees clockwise from the pointer (straight up) at rotation zero.
    const float a = 45.0f * static_cast<float>(k) * 3.14159265f / 180.0f;
    // Sine for x and cosine for y make the angle run clockwise from the top: segment 2, at 90
    // degrees, lies at about (220, 0).
    Image* seg = picture("segment" + std::to_string(k), &wheel->transform(), {220 * std::sin(a), 220 * std::cos(a)}, {150, 150},
                         k % 2 ? Color{0.9f, 0.45f, 0.35f} : Color{0.45f, 0.6f, 0.9f}, "circle");
    // Turned by the same angle as its place on the rim, so its top faces outward and it reads
    // upright when it comes under the pointer.
    seg->transform().setLocalEulerAngles({0, 0, -45.0f * static_cast<float>(k)});
    // Coin and key share one spot in the holder and both start active; the text below them starts
    // empty.
    GameObject* holder = createUiObject("reward", &seg->transform(), {}, {150, 150});
    picture("coin", &holder->transform(), {0, 25}, {70, 70}, Color::white(), "coin");
    picture("key", &holder->transform(), {0, 25}, {70, 70}, Color::white(), "key");
    p->txt_rewards.push_back(label("txt_reward" + std::to_string(k), &holder->transform(), {0, -35}, {150, 50}, "", 34));
    // Texts and segments are pushed once per turn of the loop, so one index serves both lists.
    p->rewards_obj.push_back(&seg->transform());
  }
  picture("hub", &wheel->transform(), {}, {90, 90}, Color{0.5f, 0.3f, 0.6f}, "circle");
  Image* pointer = picture("pointer", p->main, {0, 420}, {110, 70}, Color{0.95f, 0.2f, 0.2f}, "arrow");
  pointer->transform().setLocalEulerAngles({0, 0, -90});
  GameObject* light = createUiObject("light", p->main, {0, 60}, {700, 700});
  for (int i = 0; i < 8; ++i) {
    // The half step of 22.5 degrees puts each bulb between two segment directions, and radius 335
    // puts its centre just outside the disc, whose radius is 320.
    const float a = (22.5f + 45.0f * static_cast<float>(i)) * 3.14159265f / 180.0f;
    picture("bulb" + std::to_string(i), &light->transform(), {335 * std::sin(a), 335 * std::cos(a)}, {36, 36},
            Color{1, 1, 0.6f}, "circle");
  }
  p->light = light;
  // The free and the video button occupy the same place, so only one should be active at a time.
  p->btn_spin = captioned("btn_spin", p->main, {0, -400}, {420, 140}, kGreen, engine::tr("wheel.spin_free"), [p] { p->Spin(true); }, 52);
  p->btn_spin_video = captioned("btn_spin_video", p->main, {0, -400}, {420, 140}, kOrange, engine::tr("wheel.spin_video"), [p] { p->SpinVideo(); }, 52);
  // The flying key belongs to the popup's root and not to the panel, so its position is relative
  // to the root. It starts hidden.
  GameObject* fly = createUiObject("key_fly", &p->transform(), {}, {120, 200});
  fly->addComponent<Image>()->sprite = "key";
  fly->getComponent<Image>()->raycastTarget = false;
  fly->setActive(false);
  p->key_fly = fly;
  uic->luckyWheelPopup = p;
}

void buildBox(Transform* ui, UIController* uic, const MetaContent& meta) {
  auto* p = shell<LuckyBoxPopup>("LuckyBoxPopup", ui, Color{0.9f, 0.8f, 0.5f}, engine::tr("box.title"));
  for (int i = 0; i < 3; ++i) {
    // A held key; "spent" covers it with the same key in shadow.
    Image* key = picture("key" + std::to_string(i), p->main, {-120.0f + 120.0f * static_cast<float>(i), 360}, {100, 100},
                         Color::white(), "key");
    // Hidden at first, so all three keys look held until a "spent" cover is switched on.
    picture("spent", &key->transform(), {}, {100, 100}, Color{0.25f, 0.25f, 0.3f}, "key")->gameObject()->setActive(false);
    p->arrayKeys.push_back(key->gameObject());
  }
  // Up to four boxes go in two columns, more in three, filled line by line.
  const int cols = meta.lucky_boxes <= 4 ? 2 : 3;
  for (int k = 0; k < meta.lucky_boxes; ++k) {
    const int r = k / cols, c = k % cols;
    const Vec2 pos{(static_cast<float>(c) - static_cast<float>(cols - 1) / 2.0f) * 250.0f, 170.0f - 200.0f * static_cast<float>(r)};
    // The button itself is transparent and only catches the press; the chest and coins drawn on it
    // ignore the pointer.
    GameObject* b = button("box" + std::to_string(k), p->main, pos, {220, 180}, Color{1, 1, 1, 0});
    // A closed chest with its lock; opened, a bag of coins above the amount it paid.
    p->chestImg.push_back(picture("chest", &b->transform(), {}, {170, 170}, Color::white(), "chest")->gameObject());
    // The lock is a child of the chest, so hiding the chest hides it too.
    picture("lock", &p->chestImg.back()->transform(), {0, -45}, {60, 60}, Color::white(), "lock");
    p->coinImg.push_back(picture("coins", &b->transform(), {0, 20}, {130, 130}, Color::white(), "money_bag")->gameObject());
    p->coinImg.back()->setActive(false);
    Text* amount = label("txt_coin" + std::to_string(k), &b->transform(), {0, -60}, {220, 60}, "", 44);
    amount->color = kDark;
    amount->gameObject()->setActive(false);
    // chestImg, coinImg and cointTxt each gain one entry per box, so all three share the index
    // that OpenBox(k) gets.
    p->cointTxt.push_back(amount);
    onClick(b, [p, k] { p->OpenBox(k); });
  }
  captioned("btn_get_keys", p->main, {0, -430}, {440, 130}, kOrange, engine::tr("box.get_keys"), [p] { p->GetKeysADS(); }, 48);
  uic->luckyBoxPopup = p;
}

}  // namespace

void buildRewardPopups(Transform* ui, UIController* uic, const GameContent& content) {
  buildDaily(ui, uic, content.meta);
  buildWheel(ui, uic);
  buildBox(ui, uic, content.meta);
}

}  // namespace scenes::meta_ui
