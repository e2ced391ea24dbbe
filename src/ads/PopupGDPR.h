#pragma once
// The consent question of the first start. The accept button works at once; the decline button
// shows only after kNoDelaySeconds. The answer is stored ("rate_gdpr", "rate_gdpr_value"), told to
// the ad-mediation SDK, and onComplete runs exactly once: kCloseSeconds after the answer, or
// kNoteSeconds + kCloseSeconds with the thank-you note. Then the canvas (the popup's parent) goes.
// Main thread only; its waits run on unscaled time.
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"

class PopupGDPR : public engine::Component {
 public:
  static constexpr double kOpenSeconds = 0.2;
  static constexpr double kNoDelaySeconds = 15.0;
  static constexpr double kNoteRiseSeconds = 0.5;
  static constexpr double kNoteSeconds = 1.0;
  static constexpr double kCloseSeconds = 0.2;

  // The player has answered / the answer is consent (settings keys, 1 = true, absent = false).
  static bool rate_gdpr();
  static void set_rate_gdpr(bool on);
  static bool rate_gdpr_value();
  static void set_rate_gdpr_value(bool on);

  engine::Transform* main = nullptr;     // the panel
  engine::GameObject* btn_no = nullptr;  // the decline button
  engine::GameObject* notify = nullptr;  // the thank-you note: a rect with a text child, outside this object
  bool show_notify_thanks = false;
  engine::Event onComplete;

  void Awake() override;
  void OnYes();
  void OnNo();
  bool answered() const { return answered_; }

 private:
  void finish();
  void complete();
  bool answered_ = false;
};
