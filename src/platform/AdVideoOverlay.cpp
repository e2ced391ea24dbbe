/*
 * Builds the screen of one ad out of plain UI objects and runs its countdown. open() puts up a
 * fresh canvas and keeps its component in slot(), where current() and close() find it. Update()
 * lowers left_ until it reaches zero, and refresh() derives the label and the close button's
 * visibility from left_, closable_ and counting_.
 */
#include "platform/AdVideoOverlay.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/text/Texts.h"

using namespace engine;

namespace platform {
namespace {

Ref<AdVideoOverlay>& slot() {
  static Ref<AdVideoOverlay> s;
  return s;
}

Text* text(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, const std::string& value, int fontSize) {
  auto* t = createUiObject(name, parent, pos, size)->addComponent<Text>();
  t->text = value;
  t->fontSize = fontSize;
  return t;
}

}  // namespace

AdVideoOverlay* AdVideoOverlay::open(const std::string& title, double seconds, bool closable, std::function<void()> onClose) {
  close();
  GameObject* canvas = createCanvas("AdVideo", {1080, 1920}, kSortingOrder);
  canvas->dontDestroyOnLoad();
  GameObject* screen = createUiObject("screen", &canvas->transform());
  screen->getComponent<RectTransform>()->stretch();
  screen->addComponent<Image>()->color = Color{0.04f, 0.05f, 0.09f, 1};  // takes every tap below it

  // A "picture" of the video: a coloured frame with the game's video mark.
  GameObject* frame = createUiObject("video", &screen->transform(), {0, 150}, {900, 620});
  frame->addComponent<Image>()->color = Color{0.18f, 0.42f, 0.78f, 1};
  auto* play = createUiObject("play", &frame->transform(), {0, 20}, {300, 300})->addComponent<Image>();
  play->sprite = "video";
  text("title", &screen->transform(), {0, 640}, {1000, 140}, title, 64)->bold = true;
  text("sponsor", &frame->transform(), {0, -250}, {860, 80}, tr("ad.sponsor"), 40);

  auto* o = screen->addComponent<AdVideoOverlay>();
  o->closable_ = closable;
  // Lengths of -1 and 0 both leave left_ at 0, and counting_ keeps them apart: after -1 the label
  // stays blank, after 0 with closable it shows the reward text at once.
  o->counting_ = seconds >= 0;
  o->left_ = std::max(0.0, seconds);
  o->countdown_ = text("countdown", &screen->transform(), {0, -330}, {1000, 110}, "", 52);
  GameObject* btn = createUiObject("btn_close_ad", &screen->transform(), {380, 820}, {240, 110});
  btn->addComponent<Image>()->color = Color{0.92f, 0.92f, 0.92f, 1};
  text("text", &btn->transform(), {0, 0}, {230, 100}, tr("ad.close"), 44)->color = Color::black();
  auto* button = btn->addComponent<Button>();
  if (onClose) button->onClick.add(std::move(onClose));
  o->closeButton_ = btn;
  // Needs countdown_ and closeButton_ set. When left_ starts at 0, Update() returns early, so this
  // call alone sets the label and the button.
  o->refresh();
  slot() = o;
  return o;
}

AdVideoOverlay* AdVideoOverlay::current() { return slot().get(); }

void AdVideoOverlay::close() {
  if (AdVideoOverlay* o = slot().get()) {
    if (Transform* canvas = o->transform().parent()) destroy(canvas->gameObject());
  }
  slot().reset();
}

void AdVideoOverlay::Update() {
  if (left_ <= 0) return;
  // Unscaled time, because the game may be paused under the ad. The clamp lands on exactly 0, so
  // refresh() runs once with the countdown over.
  left_ = std::max(0.0, left_ - Time::unscaledDeltaTime());
  refresh();
}

void AdVideoOverlay::refresh() {
  const bool over = left_ <= 0;
  closeButton_->setActive(closable_ && over);
  // Seconds are rounded up: 2.3 left reads 3. The 1e-9 absorbs floating-point residue, so
  // 3.0000000001 reads 3 and not 4.
  if (!counting_) countdown_->text = "";
  else if (over) countdown_->text = closable_ ? tr("ad.reward_earned") : std::string();  // reward earned
  else countdown_->text = Texts::format("ad.reward_in", {std::to_string(static_cast<int>(std::ceil(left_ - 1e-9)))});
}

}  // namespace platform
