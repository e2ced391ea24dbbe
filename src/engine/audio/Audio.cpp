/*
 * Turns play calls into records for the history and the listener, while each source tracks only
 * the time until which it is busy.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

void AudioSystem::played(const PlayedSound& s) {
  history_.push_back(s);
  // The 257th entry drops the oldest 64, leaving 193, so trimming does not happen on every sound.
  if (history_.size() > 256) history_.erase(history_.begin(), history_.begin() + 64);
  if (listener_) listener_(s);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c) return;
  double now = Time::unscaledTime();
  // A short sound must not cut the busy time of a longer one.
  busyUntil_ = std::max(busyUntil_, now + c->length);
  if (mute) return;
  Engine::instance().audio().played({c->name, volume * volumeScale, Time::frameCount()});
}

void AudioSource::Play() {
  if (!clip) return;
  looping_ = loop;
  busyUntil_ = Time::unscaledTime() + clip->length;
  if (!mute) Engine::instance().audio().played({clip->name, volume, Time::frameCount()});
}

void AudioSource::Stop() {
  busyUntil_ = -1;
  looping_ = false;
}

bool AudioSource::isPlaying() const { return looping_ || Time::unscaledTime() < busyUntil_; }

}  // namespace engine
