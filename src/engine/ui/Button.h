#pragma once
// A pressable UI element: press and release come from the pointer dispatcher; a click is a release
// over the same element that was pressed. onClick listeners run in the order they were added.
#include <functional>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {


// A list of listeners, invoked in order; listeners added while it runs are called next time.
class Event {
 public:
  int add(std::function<void()> fn) {
    listeners_.push_back({next_, std::move(fn)});
    return next_++;
  }
  void remove(int id) { std::erase_if(listeners_, [id](auto& l) { return l.first == id; }); }
  void clear() { listeners_.clear(); }
  void invoke() const {
    auto copy = listeners_;
    for (auto& l : copy) l.second();
  }
  size_t size() const { return listeners_.size(); }

 private:
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int next_ = 1;
};

class Button : public Component {
 public:
  bool interactable = true;
  Event onClick;

  bool wantsPointer() const override { return true; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerClick(PointerEventData& e) override;

  bool pressed() const { return pressed_; }
  // Press then release over the button, as a tap does (automation and tests).
  void simulateTap();

 private:
  bool pressed_ = false;
};

}  // namespace engine
