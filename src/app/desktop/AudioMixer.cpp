/*
 * Mixes sampled effects into one mono float stream. play() appends a voice that points at a clip's
 * samples in the bank; SDL's audio thread enters through callback(), which silences the buffer and
 * has mix() add the voices. mutex_ guards voices_ and the making of bank_.
 */
#include "app/desktop/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace app {

AudioMixer::~AudioMixer() {
  // The listener captures this, so it goes before the rest is torn down.
  detach();
  close();
}

void AudioMixer::attach(engine::AudioSystem& audio) {
  detach();
  attached_ = &audio;
  audio.setListener([this](const engine::PlayedSound& s) {
    if (attached_) play(s.clip, s.volume * attached_->masterVolume);
  });
}

void AudioMixer::detach() {
  if (attached_) attached_->setListener(nullptr);
  attached_ = nullptr;
}

bool AudioMixer::open() {
  close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    engine::Log::info(std::string("No sound: ") + SDL_GetError());
    bank();
    return false;
  }
  audioInit_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: a click follows the press closely
  want.callback = &AudioMixer::callback;
  want.userdata = this;
  // Only the rate may differ from the request, so the callback can rely on mono floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    engine::Log::info(std::string("No sound device: ") + SDL_GetError());
    bank();
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // close() above emptied voices_, whose entries point into the bank replaced here.
    bank_ = std::make_unique<SoundBank>(have.freq);
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioMixer::close() {
  if (device_) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to return
    device_ = 0;
  }
  if (audioInit_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInit_ = false;
  }
  // Taken only after the device is closed: closing waits for the callback, which needs this mutex
  // in mix().
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.clear();
}

const SoundBank& AudioMixer::bank() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!bank_) bank_ = std::make_unique<SoundBank>(44100);
  return *bank_;
}

void AudioMixer::play(const std::string& clip, float volume) {
  // Written this way round to turn away NaN as well.
  if (!(volume > 0)) return;
  // bank() locks mutex_ itself, so this must come before the lock below.
  const std::vector<float>* s = &bank().samples(clip);
  std::lock_guard<std::mutex> lock(mutex_);
  if (voices_.size() >= kMaxVoices) voices_.erase(voices_.begin());
  voices_.push_back({s, 0, std::min(volume, 4.0f)});
}

void AudioMixer::mix(float* out, int frames) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) {
    // A voice at 768 of 1000 samples adds 232 to a 512-frame buffer and ends.
    size_t n = std::min(static_cast<size_t>(std::max(frames, 0)), v.samples->size() - v.pos);
    for (size_t i = 0; i < n; ++i) out[i] += (*v.samples)[v.pos + i] * v.volume;
    v.pos += n;
  }
  std::erase_if(voices_, [](const Voice& v) { return v.pos >= v.samples->size(); });
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

size_t AudioMixer::activeVoices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return voices_.size();
}

void AudioMixer::callback(void* self, Uint8* stream, int bytes) {
  std::memset(stream, 0, static_cast<size_t>(bytes));
  static_cast<AudioMixer*>(self)->mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace app
