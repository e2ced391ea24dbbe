#pragma once
// The player's progress between runs. Every property reads or writes one key of the settings store
// (engine::PlayerPrefs) at the moment it is used: nothing is cached here and nothing is flushed;
// the store commits at the end of the frame. A missing key reads as its default, and bad stored
// values never stop the game: every number is read whichever type it was stored as and held to the
// range given with its property (StoredNumber.h), so no later sum or product can leave the range
// the game computes in. Main thread only.
#include <cstdint>
#include <string>

class PrefData {
 public:
  static constexpr int32_t kTopTier = 15;      // tiers e1 to e15
  static constexpr int32_t kMaxLevels = 10'000;  // the most levels content may hold

  // Zero-based index of the level being played ("level_unlock", default 0), 0 to kMaxLevels - 1.
  static int32_t level_unlock();
  // False when "level_unlock" holds something that is not a number (it then reads as 0): the
  // tutorial must not take that for a new player.
  static bool level_unlock_readable();
  static void set_level_unlock(int32_t value);

  // Highest tier reached by merging, 1-based ("animal_level" / "human_level", default 1), 1 to
  // kTopTier.
  static int32_t animal_level();
  static void set_animal_level(int32_t value);
  static int32_t human_level();
  static void set_human_level(int32_t value);

  // Units of each kind ever added to the saved team ("animal_spawn_count" / "human_spawn_count", 0),
  // 0 to 2^31 - 2 so that counting one more always fits.
  static int32_t animal_spawn_count();
  static void set_animal_spawn_count(int32_t value);
  static int32_t human_spawn_count();
  static void set_human_spawn_count(int32_t value);

  // The saved team as JSON text (TeamData.h); empty when none is saved ("current_team").
  static std::string current_team();
  static void set_current_team(const std::string& value);

  // The coin wallet, stored as decimal text because integer entries have 32 bits ("long_coin").
  // Missing, empty, unparsable or negative text reads as 0; an integer entry is read as well.
  static int64_t long_coin();
  static void set_long_coin(int64_t value);

  // The gem wallet ("gem", default 0), never negative.
  static int32_t gem();
  static void set_gem(int32_t value);

  // 1 = on, 0 = off ("sound" / "music", default 1); other numbers read as the nearer of the two.
  static int32_t sound();
  static void set_sound(int32_t value);
  static int32_t music();
  static void set_music(int32_t value);

  // The player has used the rate-us action ("rate_use": 1 or 0, default 0; any non-zero is true).
  static bool rated();
  static void set_rated(bool value);

  // Daily bookkeeping of the home screen and the daily reward (default -1 each), -1 to 2^31 - 2.
  static int32_t login_day();
  static void set_login_day(int32_t value);
  static int32_t day_claimed();
  static void set_day_claimed(int32_t value);
  static int32_t day_count_from_install();
  static void set_day_count_from_install(int32_t value);

  // Haptic feedback is always on; no key is stored.
  static int32_t vibrate() { return 1; }

  // The login stamp in whole local minutes since 0001-01-01 00:00 ("login_time", decimal text).
  // Missing or unparsable text reads as the current minute, so no time away is counted; a negative
  // stamp reads as 0.
  static int64_t get_login_time();
  // Stores the current minute (engine::WallClock).
  static void set_login_time();
};
