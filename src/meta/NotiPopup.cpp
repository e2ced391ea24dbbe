/*
 * Shows one toast at a time on a single reused object. ShowNoti resets the rise and the hide timer
 * before starting new ones, so calls may overlap freely.
 */
#include "meta/NotiPopup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

// This build is not the Android one: the store's wording "outfit" reads "character" here.
static std::string localise(std::string s) {
  // The search resumes 9 characters on, just past the inserted "character", so replaced text is
  // not scanned again.
  for (size_t p = s.find("outfit"); p != std::string::npos; p = s.find("outfit", p + 9)) s.replace(p, 6, "character");
  return s;
}

void NotiPopup::ShowNoti(const std::string& noti, bool success) {
  gameObject()->setActive(true);
  if (main) {
    tween::kill(main->transform());
    main->transform().setLocalPosition(Vec3::zero());
    main->anchoredPosition = {0, 0};
    tween::anchorPos(*main, {0, 100}, 1.2);
  }
  if (txtNoti) {
    txtNoti->text = localise(noti);
    txtNoti->color = success ? successColor : failColor;
  }
  lastSuccess_ = success;
  // Without this, a toast shown 1 s after another would be hidden by the older timer after only
  // 0.5 s.
  tweenDelay.kill();
  Ref<GameObject> self(gameObject());
  tweenDelay = tween::delayedCall(1.5, [self] {
    if (GameObject* g = self.get()) g->setActive(false);
  });
}

void NotiPopup::OnDestroy() { tweenDelay.kill(); }

bool NotiPopup::visible() const { return gameObject()->activeInHierarchy(); }
