#pragma once
// Plays the game's short effects through a rotation of audio sources, honouring the sound setting.
#include <deque>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

class SoundControl : public engine::Component {
 public:
  static SoundControl* instance;

  std::vector<engine::AudioSource*> sound_sources;
  std::deque<engine::AudioSource*> queue_sources;
  engine::AudioClipPtr click, bowing, collect_coin, lose, win, newlevel, wheel, start_level, die;

  void Awake() override;
  void OnDestroy() override;
  // Plays clip once on the next source of the rotation when the sound setting is on.
  void PlayShot(const engine::AudioClipPtr& clip, float volume);
  // Mutes every source when the sound setting is 0, unmutes them otherwise.
  void ChangeSoundVolume();
};
