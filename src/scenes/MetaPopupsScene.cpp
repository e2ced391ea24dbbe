/*
 * Provides the small widget helpers that the popup builders share, and builds the settings and
 * rating popups itself. Each popup starts from the shell template, gets its widgets placed in the
 * panel, has its fields pointed at them and its clicks bound to its methods, and is then stored in
 * the UIController. The entry function at the end runs the builders one after another, each
 * working under the same ui transform.
 */
#include "scenes/MetaPopupsScene.h"

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/text/Texts.h"
#include "meta/DailyRewardItem.h"
#include "meta/RatingPopup.h"
#include "meta/SettingPopup.h"
#include "meta/UIController.h"
#include "scenes/GameContent.h"
#include "scenes/MetaPopupParts.h"

using namespace engine;

namespace scenes {
namespace meta_ui {

// The caption is a child the size of the button, so its text is laid out within the button's own
// box.
GameObject* captioned(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color,
                      const std::string& caption, std::function<void()> fn, int fontSize) {
  GameObject* b = button(name, parent, pos, size, color);
  label("text", &b->transform(), {}, size, caption, fontSize);
  onClick(b, std::move(fn));
  return b;
}

Image* picture(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color color, const std::string& sprite) {
  GameObject* o = createUiObject(name, parent, pos, size);
  auto* img = o->addComponent<Image>();
  img->color = color;
  img->sprite = sprite;
  // Pictures lie on top of buttons throughout these popups; with the raycast off, the press
  // reaches the button underneath.
  img->raycastTarget = false;
  return img;
}

// Tiles run to the right from first, so a caller that wants a centred row shifts first to the
// left. An empty list adds nothing.
void unitTiles(Transform* parent, const DailyRewardItem& units, Vec2 first, float step, float size) {
  for (size_t i = 0; i < units.items.size(); ++i) {
    const DItem& u = units.items[i];
    const bool human = u.type == animal_type::human;
    // The evolution value counts from 0 while sprites and labels count from 1: a human of
    // evolution 0 gets the sprite "human_e1" and the label "1".
    Image* tile = picture("unit" + std::to_string(i), parent, {first.x + step * static_cast<float>(i), first.y}, {size, size},
                          human ? kHumanColor : kAnimalColor,
                          std::string(human ? "human" : "animal") + "_e" + std::to_string(static_cast<int>(u.evolution) + 1));
    label("tier", &tile->transform(), {}, {size, size}, std::to_string(static_cast<int>(u.evolution) + 1),
          static_cast<int>(size * 0.5f));
  }
}

}  // namespace meta_ui

namespace {
using namespace meta_ui;

// A switch: child 0 the on picture, child 1 the off picture. Each is a rounded track with its
// knob at the end of its state and the state's word on the other side.
GameObject* toggle(const std::string& name, Transform* parent, float y, const std::string& caption, std::function<void()> fn) {
  // The caption hangs on the parent, not on the switch, so it does not disturb the switch's child
  // order.
  label(name + "_label", parent, {-180, y}, {360, 100}, caption, 48)->color = Color::black();
  GameObject* s = button(name, parent, {200, y}, {220, 100}, Color{1, 1, 1, 0});
  auto track = [&](const char* state, Color color, float knobX, const std::string& word) {
    Image* t = picture(state, &s->transform(), {}, {220, 100}, color, "pill");
    // The word goes opposite the knob: a knob at 60 puts it at -54, a knob at -60 at 54.
    label("text", &t->transform(), {-knobX * 0.9f, 0}, {120, 100}, word, 44);
    picture("knob", &t->transform(), {knobX, 0}, {84, 84}, Color::white(), "pill");
  };
  track("on", kGreen, 60, engine::tr("settings.on"));
  track("off", kGrey, -60, engine::tr("settings.off"));
  onClick(s, std::move(fn));
  return s;
}

void buildSettings(Transform* ui, UIController* uic) {
  auto* p = shell<SettingPopup>("SettingPopup", ui, Color{0.92f, 0.92f, 0.96f}, engine::tr("settings.title"));
  p->sound = toggle("sound", p->main, 200, engine::tr("settings.sound"), [p] { p->Sound(); });
  p->music = toggle("music", p->main, 40, engine::tr("settings.music"), [p] { p->Music(); });
  p->vibrate = toggle("vibrate", p->main, -120, engine::tr("settings.vibrate"), [p] { p->Vibrate(); });
  uic->settingPopup = p;
}

void buildRating(Transform* ui, UIController* uic) {
  // The title starts empty; its label is kept in txt_title for the question.
  auto* p = shell<RatingPopup>("RatingPopup", ui, Color{0.98f, 0.95f, 0.85f}, "");
  // The question stands on the title ribbon.
  p->txt_title = p->main->find("title")->gameObject()->getComponent<Text>();
  p->txt_title->fontSize = 44;
  // Star n stands at -320 + 160 x (n - 1), so the five run from -320 to 320 with star 3 in the
  // middle.
  for (int n = 1; n <= 5; ++n) {
    // An empty star (the picture dimmed) with the chosen one over it.
    GameObject* b = button("star" + std::to_string(n), p->main, {-320.0f + 160.0f * static_cast<float>(n - 1), 60}, {140, 140},
                           Color{0.3f, 0.3f, 0.3f});
    b->getComponent<Image>()->sprite = "star";
    Image* full = picture("full", &b->transform(), {}, {140, 140}, Color::white(), "star");
    full->gameObject()->setActive(false);
    // Star n is at index n - 1 here, while SelectStar takes n counted from 1.
    p->stars.push_back(full->gameObject());
    onClick(b, [p, n] { p->SelectStar(n); });
  }
  p->hand = picture("hand", p->main, {360, -40}, {100, 100}, Color{1, 1, 1, 0.95f}, "hand")->gameObject();
  captioned("btn_rate", p->main, {0, -300}, {420, 140}, kGreen, engine::tr("rating.rate"), [p] { p->RateUs(); }, 56);
  uic->ratingPopup = p;
}

}  // namespace

// The content must outlive the popups: the summon and collection popups keep a pointer to its
// units.
void buildMetaPopups(Transform* ui, UIController* uic, const GameContent& content) {
  buildRewardPopups(ui, uic, content);
  buildOfferPopups(ui, uic, content);
  buildUnitPopups(ui, uic, content);
  buildSettings(ui, uic);
  buildRating(ui, uic);
}

}  // namespace scenes
