#pragma once
// The sound, music and vibration switches, applied at once and kept in the saved settings.
// Child 0 of each switch is its on picture, child 1 its off picture.
#include "foundation/Popup.h"

class SettingPopup : public Popup {
 public:
  engine::GameObject *sound = nullptr, *music = nullptr, *vibrate = nullptr;

  void OnEnable() override;
  void Sound();
  void Music();
  // Vibration stays on: the switch changes nothing.
  void Vibrate() {}
};
