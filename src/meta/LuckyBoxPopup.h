#pragma once
// The lucky box of coin chests opened with keys. The key count lives in the settings store.
#include <cstdint>

#include "foundation/Popup.h"

class LuckyBoxPopup : public Popup {
 public:
  static int32_t key_count();
  static void set_key_count(int32_t value);
};
