/*
 * Puts together the long-lived service objects and the consent popup that the ads service shows.
 * buildServices creates the components under one root inside a build scope and hands AdsAdapter
 * the consent canvas as a template, which buildConsentCanvas fills in. The popup's buttons call
 * back into PopupGDPR, whose panel, refusal button and note are plain fields assigned here.
 */
#include "scenes/ServicesScene.h"

#include "ads/AdsAdapter.h"
#include "ads/AnalyticsRemote.h"
#include "ads/NotificationAndroid.h"
#include "ads/NotificationControllerAndroid.h"
#include "ads/PopupGDPR.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/text/Texts.h"
#include "scenes/SceneWidgets.h"

using namespace engine;

namespace scenes {
namespace {

constexpr int kConsentSortingOrder = 900;  // above the game's UI, below a shown ad

GameObject* buildConsentCanvas() {
  GameObject* canvas = createCanvas("GDPRCanvas", {1080, 1920}, kConsentSortingOrder);
  GameObject* root = popupRoot("PopupGDPR", &canvas->transform(), Color{0.97f, 0.96f, 0.93f});
  auto* popup = root->addComponent<PopupGDPR>();
  // Found by name and used unchecked, so popupRoot has to keep calling its panel "main".
  popup->main = root->transform().find("main");
  popup->main->gameObject()->getComponent<RectTransform>()->sizeDelta = {920, 900};
  label("title", popup->main, {0, 330}, {860, 110}, engine::tr("consent.title"), 64)->color = Color::black();
  const char* lines[] = {"consent.line1", "consent.line2", "consent.line3", "consent.line4"};
  // Rows are 70 apart: the four lines land at y = 180, 110, 40 and -30, above the yes button at
  // -190.
  float y = 180;
  for (const char* l : lines) {
    label("text", popup->main, {0, y}, {860, 70}, engine::tr(l), 40)->color = Color{0.2f, 0.2f, 0.2f};
    y -= 70;
  }
  GameObject* yes = button("btn_yes", popup->main, {0, -190}, {560, 130}, Color{0.25f, 0.68f, 0.35f});
  label("text", &yes->transform(), {}, {540, 110}, engine::tr("consent.yes"), 52);
  onClick(yes, [popup] { popup->OnYes(); });
  GameObject* no = button("btn_no", popup->main, {0, -340}, {400, 100}, Color{0.65f, 0.65f, 0.65f});
  label("text", &no->transform(), {}, {380, 90}, engine::tr("common.no_thanks"), 40);
  onClick(no, [popup] { popup->OnNo(); });
  popup->btn_no = no;

  // The note hangs on the canvas and not on the popup's root, so hiding the root leaves it free to
  // show.
  GameObject* note = createUiObject("notify", &canvas->transform(), {0, 0}, {700, 160});
  note->addComponent<Image>()->color = Color{0.1f, 0.1f, 0.12f, 0.9f};
  label("text", &note->transform(), {}, {680, 140}, "", 56);
  note->setActive(false);
  popup->notify = note;
  popup->show_notify_thanks = true;
  return canvas;
}

}  // namespace

TemplatePtr consentCanvasTemplate() {
  // Made on the first call and then shared: later calls return the same template.
  static TemplatePtr t = makeTemplate("GDPRCanvas", buildConsentCanvas);
  return t;
}

void buildServices() {
  if (AdsAdapter::instance) return;
  // Fields are wired before any Awake runs, as scene data would be.
  Engine::BuildScope scope;
  GameObject* root = GameObject::create("Services");
  GameObject::create("AnalyticsRemote", &root->transform())->addComponent<AnalyticsRemote>();
  auto* ads = GameObject::create("AdsAdapter", &root->transform())->addComponent<AdsAdapter>();
  // Must be set before the scope closes at the end of this function, or AdsAdapter would wake
  // without its canvas.
  ads->canvas_GDPR = consentCanvasTemplate();
  GameObject::create("NotificationAndroid", &root->transform())->addComponent<NotificationAndroid>();
  GameObject::create("NotificationControllerAndroid", &root->transform())->addComponent<NotificationControllerAndroid>();
}

}  // namespace scenes
