#pragma once
// What a player should feel beyond the picture itself: coins flying from where they were earned
// to the coin wallet, and a short shake of the stage when a strong unit falls. It watches what
// each frame draws (coin texts appearing, death clips starting), so the game needs no code for
// it; its state lives from frame to frame of one renderer (a window, not a single screenshot).
#include <SDL.h>

#include <set>
#include <vector>

#include "app/desktop/CameraView.h"

namespace app {

struct SceneContents;
class DrawList;

class Feedback {
 public:
  static constexpr double kFlight = 0.7;  // seconds from the coin text to the wallet
  static constexpr double kShake = 0.25;  // seconds
  static constexpr int kStrongTier = 4;   // from e5 on a death shakes the stage

  // Notes this frame's coin texts and deaths; returns the stage's shake offset in pixels.
  SDL_FPoint update(const SceneContents& contents, const CameraView& view, double now);
  // The coins in flight, over the UI.
  void draw(DrawList& out, double now);
  size_t coinsInFlight() const { return coins_.size(); }

 private:
  struct Coin {
    SDL_FPoint from;
    double start;
  };
  std::vector<Coin> coins_;
  std::set<const void*> shownTexts_, fallen_;
  double shakeFrom_ = -1;
  bool primed_ = false;  // what is on screen at the first frame was not just earned
};

}  // namespace app
