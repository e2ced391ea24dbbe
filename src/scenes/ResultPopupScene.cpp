/*
 * Builds the battle result popup once, with the win view, the lose view, the bonus bar and the
 * next buttons all in the same panel, and returns it inactive. The WinPopup component is added
 * first because parts of the layout read its settings, such as the banner's look and the height of
 * the next buttons. The widgets are then stored in its fields, and the buttons call its methods.
 * Views and buttons that share a place are all created active, so the popup has to choose between
 * them when it opens.
 */
#include "scenes/ResultPopupScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/text/Texts.h"
#include "game/BonusRW.h"
#include "meta/WinPopup.h"
#include "scenes/SceneWidgets.h"
#include "scenes/SweepMotion.h"

using namespace engine;

namespace scenes {
namespace {

// A plain picture that lets presses through to whatever lies beneath it.
Image* image(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color, const std::string& sprite = {}) {
  auto* img = createUiObject(name, parent, pos, size)->addComponent<Image>();
  img->color = color;
  img->sprite = sprite;
  img->raycastTarget = false;
  return img;
}

// The multiplier bar: five zones with their factors, the arrow sweeping over them and the reward.
GameObject* buildBonusBar(WinPopup* wp, Transform* main) {
  GameObject* bonus = createUiObject("bonus", main, {0, -80}, {860, 330});
  Transform* b = &bonus->transform();
  GameObject* bar = createUiObject("bar", b, {0, 60}, {800, 70});
  // The factor is used for the zone's name, its BoxRW value and its caption, so the number shown
  // and the number held cannot differ.
  const int factors[] = {2, 3, 5, 3, 2};
  const Color colors[] = {{0.3f, 0.7f, 0.95f, 1}, {0.4f, 0.85f, 0.4f, 1}, {1.0f, 0.55f, 0.2f, 1}, {0.4f, 0.85f, 0.4f, 1}, {0.3f, 0.7f, 0.95f, 1}};
  for (int i = 0; i < 5; ++i) {
    // Zones are centred 160 apart, from -320 to 320; at 156 wide they leave a thin visible gap.
    GameObject* zone = createUiObject("x" + std::to_string(factors[i]) + "_" + std::to_string(i), &bar->transform(),
                                      {-320.0f + 160.0f * i, 0}, {156, 70});
    zone->addComponent<Image>()->color = colors[i];
    zone->getComponent<Image>()->raycastTarget = false;
    zone->setTag("reward");
    auto* box = zone->addComponent<BoxCollider2D>();
    box->size = {150, 70};  // gaps of 10: the arrow is never in two zones at once
    box->isTrigger = true;
    zone->addComponent<BoxRW>()->RW = factors[i];
    label("text", &zone->transform(), {}, {150, 60}, "x" + std::to_string(factors[i]), 40)->color = Color::black();
  }
  // The arrow points down at the zones; its trigger sits on the zones' line.
  GameObject* arrow = createUiObject("arrow", &bar->transform(), {-390, 65}, {60, 60});
  // The picture is a child so that it can be turned by itself. Turning the arrow object would also
  // swing the trigger's offset away from the zones.
  GameObject* arrowPic = createUiObject("img", &arrow->transform(), {}, {60, 60});
  auto* arrowImg = arrowPic->addComponent<Image>();
  arrowImg->sprite = "arrow";
  arrowImg->color = Color{0.85f, 0.1f, 0.1f, 1};
  arrowImg->raycastTarget = false;
  arrowPic->transform().setLocalEulerAngles({0, 0, -90});
  auto* arrowTrigger = arrow->addComponent<CircleCollider2D>();
  // The trigger is 8 across, less than the gap of 10 between zone colliders, so it cannot touch
  // two at once.
  arrowTrigger->radius = 4;
  // Cancels the arrow's height of 65 above the bar, bringing the trigger's centre to the zones'
  // middle line.
  arrowTrigger->offset = {0, -65};
  // A kinematic body is not moved by gravity or forces, which leaves its position to the sweep.
  arrow->addComponent<Rigidbody2D>()->isKinematic = true;
  auto* arrowBonus = arrow->addComponent<ArrowBonus>();
  auto* sweep = arrow->addComponent<SweepMotion>();
  // The outer colliders reach from -395 to 395, so the trigger's centre is still inside a zone at
  // both ends of the sweep.
  sweep->from = -390;
  sweep->to = 390;

  GameObject* btn = button("btn_bonus_coin", b, {0, -90}, {560, 150}, Color{0.95f, 0.6f, 0.15f});
  image("icon", &btn->transform(), {-220, 0}, {80, 80}, Color{1, 1, 1, 1}, "video");
  auto* rw = bonus->addComponent<BonusRW>();
  rw->arrow = arrowBonus;
  rw->txtBonus = label("txtBonus", &btn->transform(), {40, 0}, {420, 120}, "0", 60);
  onClick(btn, [wp] { wp->GetBonus(); });
  wp->bonusrw = rw;
  wp->btn_bonus_coin = btn;
  // The arrow's top is at 60 + 65 + 30 = 155 and this label's lower edge at 185 - 25 = 160, which
  // leaves 5 units between them.
  wp->txt_x10 = label("txt_x10", b, {0, 185}, {800, 50}, engine::tr("result.bonus"), 34);  // clear of the bar's arrow
  wp->txt_x10->color = Color::black();
  return bonus;
}

}  // namespace

WinPopup* buildResultPopup(Transform* ui) {
  GameObject* root = popupRoot("WinPopup", ui, Color{0.98f, 0.92f, 0.7f});
  auto* wp = root->addComponent<WinPopup>();
  Transform* main = root->transform().find("main");
  wp->main = main;

  // The banner over the panel, faded in at every opening.
  Image* banner = image("endlevel_fade", main, {0, 560}, {900, 160}, wp->fade_win.color, wp->fade_win.sprite);
  auto* fade = banner->gameObject()->addComponent<Animator>();
  fade->addClip("idle", 1.0f, true);
  fade->addClip("endlevel_in", 0.5f);
  wp->endlevel_fade = fade;
  wp->endlevel_fade_image = banner;

  // The win view: title and the level's gems. The lose view: title and the enemy health removed.
  Text* winTitle = label("win_obj", main, {0, 400}, {800, 140}, engine::tr("result.win"), 96);
  winTitle->color = Color{0.95f, 0.55f, 0.1f, 1};
  winTitle->bold = true;
  // The title object doubles as the root of the win view: the gem icon and count are its children,
  // so switching it on or off takes them along.
  wp->win_obj = winTitle->gameObject();
  image("gem_icon", &wp->win_obj->transform(), {-120, -120}, {70, 70}, Color{1, 1, 1, 1}, "gem");
  wp->txt_gem = label("txt_gem", &wp->win_obj->transform(), {40, -120}, {260, 100}, "0", 56);
  wp->txt_gem->color = Color::black();
  Text* loseTitle = label("lose_obj", main, {0, 400}, {800, 140}, engine::tr("result.lose"), 96);
  loseTitle->color = Color{0.45f, 0.45f, 0.55f, 1};
  loseTitle->bold = true;
  // Built like the win view and at the same place, so only one of the two should be active.
  wp->lose_obj = loseTitle->gameObject();
  wp->lose_obj->addComponent<LosePopup>();
  image("hp_back", &wp->lose_obj->transform(), {0, -120}, {600, 50}, Color{0.25f, 0.25f, 0.25f, 1});
  Image* fill = image("img_enemy_hp_percent", &wp->lose_obj->transform(), {0, -120}, {600, 50}, Color{0.9f, 0.25f, 0.2f, 1});
  // A filled image is cut to its fill amount instead of being resized, so the dark hp_back of the
  // same size shows through where health is gone.
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  wp->img_enemy_hp_percent = fill;
  wp->txt_enemy_hp_percent = label("txt_enemy_hp_percent", &wp->lose_obj->transform(), {0, -120}, {300, 50}, "0%", 40);

  image("coin_icon", main, {-180, 160}, {80, 80}, Color{1, 1, 1, 1}, "coin");
  auto* coins = label("txt_coin_level", main, {40, 160}, {500, 100}, "+0", 64);
  coins->color = Color::black();
  // The popup takes a list of coin labels; this layout supplies just one.
  wp->txt_coin_levels.push_back(coins);

  wp->bonus = buildBonusBar(wp, main);
  // The bonus taken: a check mark where the bar was.
  wp->i_next = image("i_next", main, {0, -110}, {150, 150}, Color{1, 1, 1, 1}, "check")->gameObject();

  wp->btn_next = button("btn_next", main, {0, static_cast<float>(wp->start_next_y)}, {420, 150}, Color{0.3f, 0.75f, 0.35f});
  image("icon", &wp->btn_next->transform(), {-160, 0}, {70, 70}, Color{1, 1, 1, 1}, "arrow");
  wp->txt_continue = label("txt_next", &wp->btn_next->transform(), {}, {400, 120}, engine::tr("result.continue"), 52);
  onClick(wp->btn_next, [wp] { wp->Next(); });
  // Same place, size and action as btn_next, with its own colour and caption; both start active.
  wp->btn_next_lose_lv3 = button("btn_next_lose_lv3", main, {0, static_cast<float>(wp->start_next_y)}, {420, 150}, Color{0.9f, 0.55f, 0.2f});
  label("text", &wp->btn_next_lose_lv3->transform(), {}, {400, 120}, engine::tr("result.retry"), 52);
  onClick(wp->btn_next_lose_lv3, [wp] { wp->Next(); });
  // Hidden only after everything is built and linked, so the caller receives a complete popup to
  // show later.
  root->setActive(false);
  return wp;
}

}  // namespace scenes
