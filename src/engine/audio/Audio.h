#pragma once
// Audio as state: clips with a name and a length, sources with volume and mute, and a record of
// every sound started. Headless runs only record; the desktop front end plays what is recorded.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct AudioClip {
  std::string name;
  double length = 0.2;  // seconds
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

struct PlayedSound {
  std::string clip;
  float volume = 1;  // effective volume: source volume x one-shot scale
  int64_t frame = 0;
};

class AudioSystem {
 public:
  void played(const PlayedSound& s);
  const std::vector<PlayedSound>& history() const { return history_; }  // last 256
  void clearHistory() { history_.clear(); }
  // The desktop mixer listens here.
  void setListener(std::function<void(const PlayedSound&)> l) { listener_ = std::move(l); }
  float masterVolume = 1;

 private:
  std::vector<PlayedSound> history_;
  std::function<void(const PlayedSound&)> listener_;
};

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1;
  bool mute = false;
  bool loop = false;

  void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1);
  void Play();
  void Stop();
  // True while a sound started by this source has not reached its clip's end.
  bool isPlaying() const;

 private:
  double busyUntil_ = -1;
  bool looping_ = false;
};

}  // namespace engine
