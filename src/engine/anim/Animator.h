#pragma once
// Plays named clips of a model, one at a time. Template builders give the clips with their
// lengths and loop flags; the first clip given is the default state (setDefaultClip changes it).
// Headless runs keep only the state below; the desktop renderer poses the model from it.
//
//   anim->addClip("idle", 1.0, true);
//   anim->addClip("attack", 0.8);          // not looping
//   anim->Play("attack");                   // from time 0
//   anim->Play("attack");                   // still running: it goes on (a walk played every frame)
//   anim->Play("attack", 0, 0);             // from time 0 in any case
//   anim->currentClipLength();              // 0.8
//
// Time advances at the end of each frame by the frame time x speed (see AnimationSystem). A
// looping clip runs on and its normalized time counts the loops in its integer part; a
// non-looping clip holds its last pose at normalized time 1. One layer only: a layer argument
// other than 0 is ignored with a warning.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
};

struct AnimatorClipInfo {
  const AnimationClip* clip = nullptr;
  float weight = 1;
};

class Animator : public Component {
 public:
  Animator();

  float speed = 1;               // playback rate; negative values count as 0
  bool useUnscaledTime = false;  // runs on while the time scale is 0

  // Adds a clip or replaces the clip of that name. A negative or non-finite length counts as 0.
  void addClip(std::string name, float length, bool loop = false);
  void setDefaultClip(std::string_view name);
  bool hasClip(std::string_view name) const { return find(name) != nullptr; }
  // Length in seconds of the named clip; 0 when there is none.
  float clipLength(std::string_view name) const;
  const std::vector<AnimationClip>& clips() const { return clips_; }

  // Starts the named clip from its start, unless it is the current clip and still running (a
  // looping clip, or one not yet at its end): then it goes on. An unknown name logs a warning
  // and changes nothing.
  void Play(std::string_view name);
  // Starts the named clip at the given normalized time (0: its start), running or not.
  void Play(std::string_view name, int layer, float normalizedTime);
  // Back to the default clip at time 0, as after the model was bound.
  void Rebind();

  // Empty without clips. Read it at once: adding a clip may move the text.
  const std::string& currentClip() const;
  float currentClipLength() const { return currentData() ? currentData()->length : 0.0f; }
  bool currentClipLoops() const;
  double time() const { return time_; }  // seconds into the current clip
  float normalizedTime() const;
  // The current clip does not loop and has reached its end.
  bool isFinished() const;
  // The current clip, as a one-element list (empty without clips).
  std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer = 0) const;
  // How many times Play started a clip (not counting calls that let it go on), for tests and the
  // renderer's blending.
  int playCount() const { return playCount_; }

  void OnEnable() override;

  // By the animation system.
  void advance(double dt);

 private:
  friend class AnimationSystem;
  bool listed_ = false;  // in the animation system's list
  const AnimationClip* find(std::string_view name) const;
  int indexOf(std::string_view name) const;  // -1 when there is no such clip
  // Clips are only ever added, never removed, so the current clip is held by its index.
  const AnimationClip* currentData() const { return currentIndex_ < 0 ? nullptr : &clips_[static_cast<size_t>(currentIndex_)]; }

  std::vector<AnimationClip> clips_;
  std::string default_;
  int currentIndex_ = -1;  // in clips_; -1 without clips
  double time_ = 0;
  int playCount_ = 0;
};

}  // namespace engine
