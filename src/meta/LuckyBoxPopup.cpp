#include "meta/LuckyBoxPopup.h"

#include "engine/settings/PlayerPrefs.h"

int32_t LuckyBoxPopup::key_count() { return engine::PlayerPrefs::GetInt("key_count", 0); }
void LuckyBoxPopup::set_key_count(int32_t value) { engine::PlayerPrefs::SetInt("key_count", value); }
