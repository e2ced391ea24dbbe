#pragma once
// The sound, music and vibration switches (placeholder until its contents are built).
#include "foundation/Popup.h"

class SettingPopup : public Popup {};
