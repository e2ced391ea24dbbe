#pragma once
// What a shown ad looks like: a full-screen canvas "AdVideo" above everything else (it survives
// scene loads, as an ad outlives a scene change) with a title, a countdown and, once the countdown
// is over, the close button "btn_close_ad". The desktop front end draws it like any UI; headless
// runs keep the objects, so scripts can `tap btn_close_ad` and screenshots show it. Main thread only.
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace platform {

class AdVideoOverlay : public engine::Component {
 public:
  static constexpr int kSortingOrder = 1000;

  // Opens an overlay counting down `seconds` (none when negative). With `closable` the close button
  // shows once the countdown is over and onClose runs when it is pressed; the overlay stays until
  // close().
  static AdVideoOverlay* open(const std::string& title, double seconds, bool closable, std::function<void()> onClose);
  // The open overlay, if any.
  static AdVideoOverlay* current();
  // Removes the open overlay (at the end of the frame).
  static void close();

  void Update() override;
  double secondsLeft() const { return left_; }

 private:
  void refresh();

  double left_ = 0;
  bool closable_ = false;
  bool counting_ = false;
  engine::Text* countdown_ = nullptr;
  engine::GameObject* closeButton_ = nullptr;
};

}  // namespace platform
