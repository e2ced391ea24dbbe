/*
 * Checks how sound effects spread over the audio sources and how the saved sound setting reaches
 * them: set_sound stores the value, and ChangeSoundVolume applies it to the sources.
 */
#include "GameFixture.h"
#include "engine/audio/Audio.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"

using namespace engine;

TEST_F(GameTest, SoundEffectsRotateOverTheSourcesAndFollowTheSetting) {
  startGame();
  SoundControl& s = *SoundControl::instance;
  ASSERT_GE(s.sound_sources.size(), 2u);
  const size_t n = s.sound_sources.size();
  for (AudioSource* src : s.sound_sources) src->Stop();
  // No frame passes between the calls, so a source used twice would leave another one silent and
  // fail the check below.
  for (size_t i = 0; i < n; ++i) s.PlayShot(s.win, 1);  // N effects in one frame: N different sources
  for (AudioSource* src : s.sound_sources) EXPECT_TRUE(src->isPlaying());

  engine_->audio().clearHistory();
  PrefData::set_sound(0);
  s.ChangeSoundVolume();
  s.PlayShot(s.click, 1);
  s.PlayShot(nullptr, 1);
  EXPECT_TRUE(engine_->audio().history().empty());
  for (AudioSource* src : s.sound_sources) EXPECT_TRUE(src->mute);
  PrefData::set_sound(1);
  s.ChangeSoundVolume();
  for (AudioSource* src : s.sound_sources) EXPECT_FALSE(src->mute) << "unmuted at once";
  s.PlayShot(s.click, 1);
  ASSERT_EQ(engine_->audio().history().size(), 1u);
  EXPECT_EQ(engine_->audio().history().back().clip, "click");
}
