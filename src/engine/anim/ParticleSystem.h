#pragma once
// A particle effect as state: playing or not, and how far into its cycle of `duration` seconds.
// A non-looping system stops itself once it has played for its duration; a looping one runs
// until Stop. Play always starts a fresh cycle (a hit effect taken again from its rotation shows
// the new hit). Deactivating its object stops it; playOnAwake plays it each time the object
// becomes active. Time advances at the end of each frame (see AnimationSystem).
#include "engine/scene/Component.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  ParticleSystem();

  double duration = 1;  // seconds
  bool loop = false;
  bool playOnAwake = false;
  bool useUnscaledTime = false;

  void Play();
  void Stop();
  // Removes what was emitted so far: the cycle time goes back to 0; playing goes on.
  void Clear();
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }  // seconds into the current cycle
  int playCount() const { return playCount_; }

  void OnEnable() override;
  void OnDisable() override;

  // By the animation system.
  void advance(double dt);

 private:
  friend class AnimationSystem;
  bool playing_ = false;
  bool listed_ = false;  // in the animation system's list of playing systems
  double time_ = 0;
  int playCount_ = 0;
};

}  // namespace engine
