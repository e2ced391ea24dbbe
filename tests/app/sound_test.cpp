// The synthesised effects and the mixer, without a sound device: the mixer is driven directly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/desktop/AudioMixer.h"
#include "app/desktop/SoundBank.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace {

// The largest distance from zero, counting negative samples by their size; an empty buffer gives
// 0.
float peak(const std::vector<float>& v) {
  float p = 0;
  for (float s : v) p = std::max(p, std::fabs(s));
  return p;
}

TEST(SoundBankTest, NineAudibleClipsWithinRangeAndDistinct) {
  app::SoundBank bank(22050);
  ASSERT_EQ(app::SoundBank::clipNames().size(), 9u);
  // Keeps pointers to the bank's own sample buffers, so the bank must leave earlier clips in place
  // while later ones are fetched.
  std::vector<const std::vector<float>*> seen;
  for (const std::string& name : app::SoundBank::clipNames()) {
    SCOPED_TRACE(name);
    const auto& s = bank.samples(name);
    // At 22050 samples a second the limits below mean 882 to 28665 samples.
    double seconds = static_cast<double>(s.size()) / bank.sampleRate();
    EXPECT_GE(seconds, 0.04);
    EXPECT_LE(seconds, 1.3);
    EXPECT_GT(peak(s), 0.1f) << "audible";
    EXPECT_LE(peak(s), 1.0f) << "no clipping";
    EXPECT_LT(std::fabs(s.back()), 0.01f) << "ends without a click";
    // Compares the sample values, not the addresses, so two names with identical sound fail.
    for (const auto* other : seen) EXPECT_NE(*other, s);
    seen.push_back(&s);
  }
  EXPECT_GT(peak(bank.samples("no such clip")), 0.1f) << "an unknown name still sounds";
}

// Two voices of the same clip start together, so their volumes add up: 0.5 + 0.25 gives 0.75 times
// the clip's samples.
TEST(AudioMixerTest, MixesVoicesAtTheirVolumeAndDropsFinishedOnes) {
  app::AudioMixer mixer;  // never opened: no device needed
  const auto& click = mixer.bank().samples("click");
  mixer.play("click", 0.5f);
  mixer.play("click", 0.25f);
  mixer.play("click", 0.0f);  // silent: not even a voice
  EXPECT_EQ(mixer.activeVoices(), 2u);
  // A hundred samples longer than the clip, so both voices end inside this one call; the tail must
  // stay silent and the voices must be gone afterwards.
  std::vector<float> out(click.size() + 100, 0.0f);
  mixer.mix(out.data(), static_cast<int>(out.size()));
  for (size_t i = 0; i < click.size(); i += 97) EXPECT_NEAR(out[i], click[i] * 0.75f, 1e-6f);
  EXPECT_EQ(out.back(), 0.0f);
  EXPECT_EQ(mixer.activeVoices(), 0u) << "finished voices are dropped";

  // Five more than the limit. The count alone is checked, not which of the sounds gave way.
  for (size_t i = 0; i < app::AudioMixer::kMaxVoices + 5; ++i) mixer.play("win", 1);
  EXPECT_EQ(mixer.activeVoices(), app::AudioMixer::kMaxVoices);
  // Many copies of one clip at full volume rise and fall together, so their plain sum could go
  // past 1.
  std::vector<float> loud(256, 0.0f);
  mixer.mix(loud.data(), 256);
  for (float s : loud) EXPECT_LE(std::fabs(s), 1.0f) << "the sum is clamped";
}

// Follows a sound from an AudioSource through the engine's audio to the attached mixer. Mute is
// set before playing, and the muted call must not create a voice.
TEST(AudioMixerTest, PlaysWhatTheEngineRecordsAndNothingOfMutedSources) {
  engine::Log::setConsole(false);
  engine::Engine e;
  app::AudioMixer mixer;
  mixer.attach(e.audio());
  auto* src = engine::GameObject::create("sound")->addComponent<engine::AudioSource>();
  auto clip = std::make_shared<engine::AudioClip>(engine::AudioClip{"die", 0.4});
  src->mute = true;
  src->PlayOneShot(clip);
  EXPECT_EQ(mixer.activeVoices(), 0u);
  src->mute = false;
  src->volume = 0.5f;
  e.audio().masterVolume = 0.5f;
  src->PlayOneShot(clip);
  ASSERT_EQ(mixer.activeVoices(), 1u);
  const auto& die = mixer.bank().samples("die");
  std::vector<float> out(64, 0.0f);
  mixer.mix(out.data(), 64);
  // 0.5 from the source times 0.5 from the master gives 0.25.
  EXPECT_NEAR(out[40], die[40] * 0.25f, 1e-6f) << "source volume x master volume";
  mixer.detach();
  src->PlayOneShot(clip);
  // The one voice is the earlier "die", of which only 64 samples have been mixed; a sound that got
  // through after detaching would make two.
  EXPECT_EQ(mixer.activeVoices(), 1u) << "detached: the new sound is not played";
  engine::Log::setConsole(true);
}

}  // namespace
