/*
 * Plays effects by taking the source at the front of a queue and putting it back at the end, so
 * overlapping sounds are spread over the sources. Awake fills that queue once from sound_sources;
 * sources added to the list later are muted with the others but do not join the rotation.
 */
#include "game/SoundControl.h"

#include "engine/scene/GameObject.h"
#include "foundation/ButtonEffectLogic.h"
#include "game/PrefData.h"

SoundControl* SoundControl::instance = nullptr;

void SoundControl::Awake() {
  if (instance && instance != this) {
    engine::destroy(gameObject());
    return;
  }
  instance = this;
  queue_sources.assign(sound_sources.begin(), sound_sources.end());
  ButtonEffectLogic::clickSound = [] {
    if (instance) instance->PlayShot(instance->click, 1);
  };
}

void SoundControl::OnDestroy() {
  // A duplicate destroyed by Awake comes through here too and must not clear the live instance.
  if (instance == this) instance = nullptr;
}

void SoundControl::PlayShot(const engine::AudioClipPtr& clip, float volume) {
  if (!clip || PrefData::sound() == 0 || queue_sources.empty()) return;
  engine::AudioSource* src = queue_sources.front();
  queue_sources.pop_front();
  src->volume = volume;
  src->PlayOneShot(clip);
  queue_sources.push_back(src);
}

void SoundControl::ChangeSoundVolume() {
  bool mute = PrefData::sound() == 0;
  for (auto* s : sound_sources) s->mute = mute;
}
