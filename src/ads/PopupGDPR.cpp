/*
 * Opens the panel, takes one answer and closes. OnYes and OnNo each pass the choice to the ad SDK
 * and store it, then share finish, which saves and plays the closing. The closing ends in
 * complete, either once the panel has shrunk or by way of the thank-you note.
 */
#include "ads/PopupGDPR.h"

#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/text/Texts.h"
#include "foundation/StoredNumber.h"
#include "platform/Services.h"

using namespace engine;

// Exactly 1 counts as true: a missing key reads as 0, and another stored number such as 2 is also
// false.
bool PopupGDPR::rate_gdpr() { return readStoredNumber("rate_gdpr", 0, INT32_MIN, INT32_MAX) == 1; }
void PopupGDPR::set_rate_gdpr(bool on) { PlayerPrefs::SetInt("rate_gdpr", on ? 1 : 0); }
bool PopupGDPR::rate_gdpr_value() { return readStoredNumber("rate_gdpr_value", 0, INT32_MIN, INT32_MAX) == 1; }
void PopupGDPR::set_rate_gdpr_value(bool on) { PlayerPrefs::SetInt("rate_gdpr_value", on ? 1 : 0); }

void PopupGDPR::Awake() {
  if (main) {
    main->setLocalScale(Vec3::zero());
    tween::scale(*main, Vec3::one(), kOpenSeconds).unscaled().link(gameObject());
  }
  if (btn_no) {
    btn_no->setActive(false);
    // The reference is checked when the wait ends, as the button may have been destroyed by then.
    Ref<GameObject> no(btn_no);
    tween::delayedCall(kNoDelaySeconds, [no] {
      if (GameObject* b = no.get()) b->setActive(true);
    }).link(gameObject());
  }
}

void PopupGDPR::OnYes() {
  if (answered_) return;
  platform::AdNetwork::current().setConsent(true);
  set_rate_gdpr_value(true);
  finish();
}

void PopupGDPR::OnNo() {
  if (answered_) return;
  platform::AdNetwork::current().setConsent(false);
  set_rate_gdpr_value(false);
  finish();
}

void PopupGDPR::finish() {
  // Set before the closing starts, so a second tap during it returns early from OnYes or OnNo and
  // cannot change the stored answer.
  answered_ = true;
  set_rate_gdpr(true);
  PlayerPrefs::Save();
  // The waits below are tied to the canvas, which lives until they are over.
  Transform* canvasT = transform().parent();
  GameObject* canvas = canvasT ? canvasT->gameObject() : gameObject();
  Ref<PopupGDPR> self(this);
  auto done = [self] {
    if (PopupGDPR* p = self.get()) p->complete();
  };
  if (show_notify_thanks && notify) {
    notify->setActive(true);
    notify->transform().setLocalScale(Vec3::one());
    if (auto* t = notify->getComponentInChildren<Text>(true)) t->text = tr("consent.thanks");
    if (auto* rt = notify->getComponent<RectTransform>()) {
      rt->anchoredPosition = {0, -100};
      tween::anchorPos(*rt, {0, 0}, kNoteRiseSeconds).unscaled().link(canvas);
    }
    // Hides the panel at once, without its shrink; the component still exists, so done can reach
    // complete later.
    gameObject()->setActive(false);
    Ref<GameObject> note(notify);
    tween::delayedCall(kNoteSeconds, [note, done] {
      GameObject* n = note.get();
      if (!n) return;
      tween::scale(n->transform(), Vec3::zero(), kCloseSeconds).unscaled().link(n);
      tween::delayedCall(kCloseSeconds, done).link(n);
    }).link(canvas);
    return;
  }
  if (main) tween::scale(*main, Vec3::zero(), kCloseSeconds).unscaled().link(gameObject());
  tween::delayedCall(kCloseSeconds, done).link(canvas);
}

void PopupGDPR::complete() {
  // Listeners run first, while the popup and its canvas still exist.
  onComplete.invoke();
  Transform* canvas = transform().parent();
  destroy(canvas ? canvas->gameObject() : gameObject());
}
