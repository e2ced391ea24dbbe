/*
 * Draws the switches from PrefData and flips the saved values on a press. Only a stored 1 counts
 * as on, so a press turns anything else into 1.
 */
#include "meta/SettingPopup.h"

#include "engine/scene/GameObject.h"
#include "game/PrefData.h"
#include "game/SoundControl.h"

using namespace engine;

namespace {
void drawSwitch(GameObject* s, bool on) {
  if (!s || s->transform().childCount() < 2) return;
  s->transform().getChild(0)->gameObject()->setActive(on);
  s->transform().getChild(1)->gameObject()->setActive(!on);
}
void click() {
  if (SoundControl::instance) SoundControl::instance->PlayShot(SoundControl::instance->click, 1.0f);
}
}  // namespace

void SettingPopup::OnEnable() {
  drawSwitch(sound, PrefData::sound() == 1);
  drawSwitch(music, PrefData::music() == 1);
  drawSwitch(vibrate, true);
}

void SettingPopup::Sound() {
  // The value is saved first, as the redraw reads it back; the click comes after the volume
  // change.
  PrefData::set_sound(PrefData::sound() == 1 ? 0 : 1);
  drawSwitch(sound, PrefData::sound() == 1);
  if (SoundControl::instance) SoundControl::instance->ChangeSoundVolume();
  click();
}

void SettingPopup::Music() {
  PrefData::set_music(PrefData::music() == 1 ? 0 : 1);
  drawSwitch(music, PrefData::music() == 1);
  click();
}
