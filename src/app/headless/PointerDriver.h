#pragma once
// Plays gestures through the player's pointer path: raw screen-pixel events queued on the engine's
// input and applied by the frame loop, so buttons, units, the grid and the delete zone react as
// they do to a finger. Each gesture runs the frames it needs (kSettleFrames between its steps).
// Main thread only.
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
class Ally;

namespace app {

class PointerDriver {
 public:
  static constexpr int kSettleFrames = 2;  // frames after a press, a stop and a release
  static constexpr int kMoveSteps = 6;     // moves of one frame each between two points
  static constexpr int kOpenWaitFrames = 60;  // longest wait for a pressed button to be under the pointer again

  explicit PointerDriver(engine::Engine& engine) : engine_(engine) {}

  // The gestures return an empty string when done, otherwise why nothing (or not all) was done.
  // A press and release on the middle of the one active button named `nameOrPath`. A path
  // "WinPopup/btn_next" asks for a button below an object named WinPopup (any depth). Without such
  // a button, an object of the stage that takes taps (the gift) by that name.
  std::string tap(const std::string& nameOrPath);
  // Press on the unit standing on cell `from`, move over the grid to cell `to` (or to the delete
  // zone for `to` < 0) and release: grab, then drop. A unit under a popup or other UI is not
  // pressed: the error names what covers it.
  std::string drag(int from, int to);
  // Press on the middle of the figure drawn on `cell` (where the middle is covered by a figure in
  // front, on the part of it that shows) and hold it.
  std::string grab(int cell);
  // With a unit held: move to the middle of the drawn cell `cell` (or the bin for `cell` < 0) and
  // release there.
  std::string drop(int cell);
  // Press on the first unit of the running bonus layout, pass over each in order, release.
  std::string sweep();

  // Raw pointer events, one frame each.
  void down(engine::Vec2 p);
  void move(engine::Vec2 p);
  void up();

  // The active button matching a name or path; null with `error` set when none or several match.
  static engine::GameObject* findButton(const std::string& nameOrPath, std::string& error);
  // A screen point of the unit's drawn figure that picks it: the figure's middle, else the part
  // of it that shows where others stand in front; none when no such point is found.
  static std::optional<engine::Vec2> unitPoint(const Ally& ally);
  // The middle of the drawn cell (the projection of its centre), or of the bin while it shows.
  static std::optional<engine::Vec2> cellPoint(int cell);
  static std::optional<engine::Vec2> binPoint();

 private:
  // The UI element a press at p lands on instead of the world, empty when none.
  std::string coveredBy(engine::Vec2 p) const;
  void frames(int n);
  std::string tapStage(engine::GameObject* target);
  void glide(engine::Vec2 from, engine::Vec2 to);
  engine::Engine& engine_;
  engine::Vec2 at_{};  // where the pointer is
};

}  // namespace app
