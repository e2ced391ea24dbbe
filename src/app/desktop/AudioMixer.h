#pragma once
// Plays the synthesised effects on the default sound device. The game asks through the engine's
// audio listener; muted sources never reach it (the engine records only unmuted one-shots), and
// each sound carries its effective volume. Without a sound device nothing plays and nothing fails.
//
// Threads: play() and the rest run on the main thread; mix() runs on SDL's audio thread (or in
// tests on the caller's). The voice list is shared under a mutex.
#include <SDL.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/desktop/SoundBank.h"

namespace engine {
class AudioSystem;
}

namespace app {

class AudioMixer {
 public:
  static constexpr size_t kMaxVoices = 16;  // the oldest voice gives way to a new one

  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // Opens the device and synthesises the bank at its rate. False (logged once, not an error) when
  // there is no device; play() then still works against a bank made at 44100 Hz, silently.
  bool open();
  void close();
  bool hasDevice() const { return device_ != 0; }

  void play(const std::string& clip, float volume);
  // Plays every sound the engine records from now on, at its volume x the master volume; detach
  // (or the destructor) stops listening. The audio system must outlive the attachment.
  void attach(engine::AudioSystem& audio);
  void detach();
  // Adds the voices into `out` (mono), advancing them; finished voices are dropped.
  void mix(float* out, int frames);
  size_t activeVoices() const;
  const SoundBank& bank();

 private:
  struct Voice {
    const std::vector<float>* samples;
    size_t pos;
    float volume;
  };
  static void callback(void* self, Uint8* stream, int bytes);

  engine::AudioSystem* attached_ = nullptr;
  SDL_AudioDeviceID device_ = 0;
  bool audioInit_ = false;
  std::unique_ptr<SoundBank> bank_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
};

}  // namespace app
