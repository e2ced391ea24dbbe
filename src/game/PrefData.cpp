/*
 * Maps typed properties onto string keys of the settings store. Integer getters pass through
 * readInt to readStoredNumber, which gets a default and a range with the key, so limits are
 * applied when a value is read, not when it is written. The coin wallet and the login stamp need
 * 64 bits and are written as decimal text. Getter and setter repeat the key as a literal, and the
 * two must stay identical or the saved value is no longer found.
 */
#include "game/PrefData.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/settings/PlayerPrefs.h"
#include "foundation/StoredNumber.h"

using engine::PlayerPrefs;

namespace {

constexpr int64_t kCountMax = INT32_MAX - 1;  // room to count one more

// The cast to 32 bits keeps the value only because the callers' min and max lie within int32_t; a
// wider range would need readStoredNumber directly.
int32_t readInt(const char* key, int32_t def, int64_t min, int64_t max) {
  return static_cast<int32_t>(readStoredNumber(key, def, min, max));
}

}  // namespace

bool PrefData::level_unlock_readable() {
  bool readable = true;
  // The number is discarded and the flag kept. Key, default and range match level_unlock(), so
  // both judge the same entry.
  readStoredNumber("level_unlock", 0, 0, kMaxLevels - 1, &readable);
  return readable;
}
int32_t PrefData::level_unlock() { return readInt("level_unlock", 0, 0, kMaxLevels - 1); }
void PrefData::set_level_unlock(int32_t value) { PlayerPrefs::SetInt("level_unlock", value); }

int32_t PrefData::animal_level() { return readInt("animal_level", 1, 1, kTopTier); }
void PrefData::set_animal_level(int32_t value) { PlayerPrefs::SetInt("animal_level", value); }
int32_t PrefData::human_level() { return readInt("human_level", 1, 1, kTopTier); }
void PrefData::set_human_level(int32_t value) { PlayerPrefs::SetInt("human_level", value); }

int32_t PrefData::animal_spawn_count() { return readInt("animal_spawn_count", 0, 0, kCountMax); }
void PrefData::set_animal_spawn_count(int32_t value) { PlayerPrefs::SetInt("animal_spawn_count", value); }
int32_t PrefData::human_spawn_count() { return readInt("human_spawn_count", 0, 0, kCountMax); }
void PrefData::set_human_spawn_count(int32_t value) { PlayerPrefs::SetInt("human_spawn_count", value); }

std::string PrefData::current_team() { return PlayerPrefs::GetString("current_team", ""); }
void PrefData::set_current_team(const std::string& value) { PlayerPrefs::SetString("current_team", value); }

// The probe's default "x" makes a missing key look non-empty, so it goes on to the numeric read
// and its default of 0.
int64_t PrefData::long_coin() {
  // Empty text is a wallet never filled, not a fault.
  if (PlayerPrefs::GetString("long_coin", "x").empty()) return 0;
  return readStoredNumber("long_coin", 0, 0, INT64_MAX);
}
// A negative balance is stored as 0: -5 is written as "0".
void PrefData::set_long_coin(int64_t value) { PlayerPrefs::SetString("long_coin", std::to_string(value < 0 ? 0 : value)); }

int32_t PrefData::gem() { return readInt("gem", 0, 0, INT32_MAX); }
void PrefData::set_gem(int32_t value) { PlayerPrefs::SetInt("gem", value < 0 ? 0 : value); }

// The range 0 to 1 holds a stored 5 to 1 and a stored -3 to 0.
int32_t PrefData::sound() { return readInt("sound", 1, 0, 1); }
void PrefData::set_sound(int32_t value) { PlayerPrefs::SetInt("sound", value); }
int32_t PrefData::music() { return readInt("music", 1, 0, 1); }
void PrefData::set_music(int32_t value) { PlayerPrefs::SetInt("music", value); }

// The full int32_t range leaves the stored number as it is before the test against 0; with a lower
// limit of 0, a stored -3 would turn into false.
bool PrefData::rated() { return readInt("rate_use", 0, INT32_MIN, INT32_MAX) != 0; }
void PrefData::set_rated(bool value) { PlayerPrefs::SetInt("rate_use", value ? 1 : 0); }

// The lower limit has to include -1, or the default would fall outside its own range and could not
// be told from day 0.
int32_t PrefData::login_day() { return readInt("login_day", -1, -1, kCountMax); }
void PrefData::set_login_day(int32_t value) { PlayerPrefs::SetInt("login_day", value); }
int32_t PrefData::day_claimed() { return readInt("day_claimed", -1, -1, kCountMax); }
void PrefData::set_day_claimed(int32_t value) { PlayerPrefs::SetInt("day_claimed", value); }
int32_t PrefData::day_count_from_install() { return readInt("day_count_from_install", -1, -1, kCountMax); }
void PrefData::set_day_count_from_install(int32_t value) { PlayerPrefs::SetInt("day_count_from_install", value); }

int64_t PrefData::get_login_time() {
  // The default is computed at each call and not stored, so without a stamp two calls in different
  // minutes return different values.
  return readStoredNumber("login_time", engine::WallClock::localMinutesSinceYearOne(), 0, INT64_MAX);
}
void PrefData::set_login_time() {
  PlayerPrefs::SetString("login_time", std::to_string(engine::WallClock::localMinutesSinceYearOne()));
}
