#pragma once
// Pointer input (mouse or one touch). Front ends and automation queue raw events; the frame loop
// applies them in its input pass, so "pressed this frame" and "released this frame" hold for
// exactly one frame, as game code expects.
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Input {
 public:
  // Screen pixels, origin at the top-left.
  void queueDown(Vec2 p) { queue({Kind::Down, p}); }
  void queueMove(Vec2 p) { queue({Kind::Move, p}); }
  void queueUp(Vec2 p) { queue({Kind::Up, p}); }
  void queueUp() { queue({Kind::Up, position_}); }

  // Sees every event as it is queued ('d'own, 'm'ove, 'u'p): the session recorder. One at a time.
  using Observer = std::function<void(char kind, Vec2 p)>;
  void setObserver(Observer observer) { observer_ = std::move(observer); }

  Vec2 mousePosition() const { return position_; }
  bool getMouseButton(int button = 0) const { return button == 0 && held_; }
  bool getMouseButtonDown(int button = 0) const { return button == 0 && downThisFrame_; }
  bool getMouseButtonUp(int button = 0) const { return button == 0 && upThisFrame_; }

  // The engine's input pass: applies queued events and routes them to the event system.
  void process();

 private:
  enum class Kind { Down, Move, Up };
  struct Event {
    Kind kind;
    Vec2 pos;
  };
  void queue(Event e) {
    if (observer_) observer_(e.kind == Kind::Down ? 'd' : e.kind == Kind::Move ? 'm' : 'u', e.pos);
    queue_.push_back(e);
  }
  std::vector<Event> queue_;
  Observer observer_;
  Vec2 position_{};
  bool held_ = false;
  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
};

}  // namespace engine
