/*
 * Keeps the clips in a vector and the playback state as an index into it plus a time in seconds.
 * Lookups by name scan the vector, while questions about the current clip go through currentData,
 * which is null until a clip has been added. Play and Rebind set index and time together; the
 * animation system then moves the time on through advance.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

Animator::Animator() = default;

// Only animators of active objects are advanced: the animation system lists one when it is
// enabled and drops it once it finds it disabled or inactive.
void Animator::OnEnable() {
  // Disabling and enabling between two steps leaves the animator in the list; adding it again
  // would advance it twice per frame.
  if (listed_) return;
  if (Engine* e = Engine::current()) {
    e->animation().add(this);
    listed_ = true;
  }
}

int Animator::indexOf(std::string_view name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimationClip* Animator::find(std::string_view name) const {
  const int i = indexOf(name);
  return i < 0 ? nullptr : &clips_[static_cast<size_t>(i)];
}

void Animator::addClip(std::string name, float length, bool loop) {
  if (!std::isfinite(length) || length < 0) {
    Log::warning("Animator: clip '" + name + "' has an invalid length; using 0");
    length = 0;
  }
  // Replacing in place keeps every index valid, so a current clip stays current and its time runs
  // on.
  for (AnimationClip& c : clips_)
    if (c.name == name) {
      c.length = length;
      c.loop = loop;
      return;
    }
  // Must come before the push_back, which moves the name away.
  if (default_.empty()) default_ = name;
  clips_.push_back({std::move(name), length, loop});
  if (currentIndex_ < 0) currentIndex_ = static_cast<int>(clips_.size()) - 1;
}

void Animator::setDefaultClip(std::string_view name) {
  if (!find(name)) {
    Log::warning("Animator: no clip named '" + std::string(name) + "' to make the default");
    return;
  }
  default_ = name;
}

float Animator::clipLength(std::string_view name) const {
  const AnimationClip* c = find(name);
  return c ? c->length : 0.0f;
}

void Animator::Play(std::string_view name) {
  if (currentIndex_ >= 0 && name == currentClip() && !isFinished()) return;
  Play(name, 0, 0);
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
  if (layer != 0) Log::warning("Animator: only layer 0 exists; playing '" + std::string(name) + "' there");
  const int i = indexOf(name);
  if (i < 0) {
    std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    Log::warning("Animator on '" + owner + "': no clip named '" + std::string(name) + "'");
    return;
  }
  const AnimationClip* c = &clips_[static_cast<size_t>(i)];
  currentIndex_ = i;
  // NaN, infinite and negative starts become 0, but values above 1 stay: 2.5 on a looping 0.8 s
  // clip gives 2.0 s, two loops done.
  double n = std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0.0;
  time_ = n * c->length;
  playCount_++;
}

void Animator::Rebind() {
  currentIndex_ = indexOf(default_);
  time_ = 0;
}

const std::string& Animator::currentClip() const {
  static const std::string none;
  return currentIndex_ < 0 ? none : clips_[static_cast<size_t>(currentIndex_)].name;
}

bool Animator::currentClipLoops() const {
  const AnimationClip* c = currentData();
  return c && c->loop;
}

float Animator::normalizedTime() const {
  const AnimationClip* c = currentData();
  if (!c) return 0;
  // Avoids dividing by zero: a non-looping clip without length reads as ended.
  if (c->length <= 0) return c->loop ? 0.0f : 1.0f;
  return static_cast<float>(time_ / c->length);
}

bool Animator::isFinished() const {
  const AnimationClip* c = currentData();
  // The tolerance absorbs rounding: 0.8f is slightly above 0.8, so a time summed to 0.8 would
  // otherwise finish a frame late.
  return c && !c->loop && time_ + 1e-6 >= c->length;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int) const {
  const AnimationClip* c = currentData();
  if (!c) return {};
  return {AnimatorClipInfo{c, 1}};
}

void Animator::advance(double dt) {
  const AnimationClip* c = currentData();
  // The negated comparisons also turn away NaN, which would otherwise stick in time_.
  if (!c || !(dt > 0) || !(speed > 0)) return;
  time_ += dt * speed;
  if (!c->loop && time_ > c->length) time_ = c->length;
}

}  // namespace engine
