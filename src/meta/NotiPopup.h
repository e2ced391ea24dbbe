#pragma once
// The toast: a line that rises, shows 1.5 s in the success or failure colour, and hides itself.
// A new toast replaces the current one and restarts its rise and its 1.5 s.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/text/Texts.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

class NotiPopup : public engine::Component {
 public:
  engine::Text* txtNoti = nullptr;
  engine::RectTransform* main = nullptr;
  engine::Color successColor{0.3f, 0.95f, 0.4f, 1};
  engine::Color failColor{1.0f, 0.35f, 0.3f, 1};
  engine::TweenRef tweenDelay;

  void ShowNoti(const std::string& noti, bool success);
  void ShowAdsNotAvailable() { ShowNoti(engine::tr("toast.ads_not_available"), false); }
  void OnDestroy() override;

  // The last toast shown and its colour, while it is visible.
  bool visible() const;
  bool lastSuccess() const { return lastSuccess_; }

 private:
  bool lastSuccess_ = false;
};
