/*
 * Turns each progress property into one read or write of a PlayerPrefs key. Flags, counters and
 * gems are stored as integers; coins and the login stamp need 64 bits, so they are written as
 * decimal text and read back through parseInt64. Text that cannot be parsed falls back to a
 * default on each read, and the stored text stays as it was until the next write.
 */
#include "game/PrefData.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/settings/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

// What is plainly a decimal 64-bit integer: optional spaces around it and one optional sign ('+' or
// '-') before the digits; nothing else.
bool parseInt64(const std::string& text, int64_t& out) {
  // Trims from both ends without copying, so " +42\n" is parsed as "42". `out` may be written even
  // when the result is false: "12abc" leaves 12 there, so callers must test the result before
  // using it.
  const char* first = text.data();
  const char* last = first + text.size();
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (first < last && space(*first)) ++first;
  while (last > first && space(last[-1])) --last;
  // std::from_chars accepts a leading '-' but no '+', so the plus is skipped by hand. Without the
  // second test "+-5" would then be read as -5.
  if (first < last && *first == '+') {
    ++first;
    if (first < last && *first == '-') return false;  // "+-5" is not a number
  }
  // Nothing is left of empty text, of spaces alone or of a lone "+".
  if (first == last) return false;
  const auto [ptr, ec] = std::from_chars(first, last, out);
  // Both tests are needed. `ec` reports values outside 64 bits, such as 9223372036854775808; `ptr`
  // shows whether parsing stopped early, as it does after the 12 in "12abc".
  return ec == std::errc() && ptr == last;
}

// One error line per unreadable value, not one per read: the wallet is read every few frames.
void reportUnreadable(const char* key, const std::string& text, const char* meaning) {
  // Remembers only the latest report. The key is part of the compared text, so the same bad text
  // under another key is reported as well, and a changed value is reported anew.
  static std::string last;
  const std::string what = std::string(key) + '=' + text;
  if (what == last) return;
  last = what;
  engine::Log::error(std::string("Stored \"") + key + "\" holds \"" + text + "\", not a number of " + meaning + "; reading the default");
}

}  // namespace

int32_t PrefData::level_unlock() { return PlayerPrefs::GetInt("level_unlock", 0); }
void PrefData::set_level_unlock(int32_t value) { PlayerPrefs::SetInt("level_unlock", value); }

int32_t PrefData::animal_level() { return PlayerPrefs::GetInt("animal_level", 1); }
void PrefData::set_animal_level(int32_t value) { PlayerPrefs::SetInt("animal_level", value); }
int32_t PrefData::human_level() { return PlayerPrefs::GetInt("human_level", 1); }
void PrefData::set_human_level(int32_t value) { PlayerPrefs::SetInt("human_level", value); }

int32_t PrefData::animal_spawn_count() { return PlayerPrefs::GetInt("animal_spawn_count", 0); }
void PrefData::set_animal_spawn_count(int32_t value) { PlayerPrefs::SetInt("animal_spawn_count", value); }
int32_t PrefData::human_spawn_count() { return PlayerPrefs::GetInt("human_spawn_count", 0); }
void PrefData::set_human_spawn_count(int32_t value) { PlayerPrefs::SetInt("human_spawn_count", value); }

std::string PrefData::current_team() { return PlayerPrefs::GetString("current_team", ""); }
void PrefData::set_current_team(const std::string& value) { PlayerPrefs::SetString("current_team", value); }

int64_t PrefData::long_coin() {
  const std::string text = PlayerPrefs::GetString("long_coin", "");
  int64_t coins = 0;
  // Returns ahead of the parser, so a wallet that was never saved reads as 0 without an error
  // line.
  if (text.empty()) return 0;
  // A negative number parses well but is no valid balance, so it is reported and read as 0 like
  // broken text.
  if (!parseInt64(text, coins) || coins < 0) {
    reportUnreadable("long_coin", text, "coins");
    return 0;
  }
  return coins;
}
// Stores the value as given. A negative one would be written and then read back as 0, so callers
// check the balance before they subtract.
void PrefData::set_long_coin(int64_t value) { PlayerPrefs::SetString("long_coin", std::to_string(value)); }

int32_t PrefData::gem() { return PlayerPrefs::GetInt("gem", 0); }
void PrefData::set_gem(int32_t value) { PlayerPrefs::SetInt("gem", value); }

int32_t PrefData::sound() { return PlayerPrefs::GetInt("sound", 1); }
void PrefData::set_sound(int32_t value) { PlayerPrefs::SetInt("sound", value); }
int32_t PrefData::music() { return PlayerPrefs::GetInt("music", 1); }
void PrefData::set_music(int32_t value) { PlayerPrefs::SetInt("music", value); }

bool PrefData::rated() { return PlayerPrefs::GetInt("rate_use", 0) != 0; }
void PrefData::set_rated(bool value) { PlayerPrefs::SetInt("rate_use", value ? 1 : 0); }

int32_t PrefData::login_day() { return PlayerPrefs::GetInt("login_day", -1); }
void PrefData::set_login_day(int32_t value) { PlayerPrefs::SetInt("login_day", value); }
int32_t PrefData::day_claimed() { return PlayerPrefs::GetInt("day_claimed", -1); }
void PrefData::set_day_claimed(int32_t value) { PlayerPrefs::SetInt("day_claimed", value); }
int32_t PrefData::day_count_from_install() { return PlayerPrefs::GetInt("day_count_from_install", -1); }
void PrefData::set_day_count_from_install(int32_t value) { PlayerPrefs::SetInt("day_count_from_install", value); }

// Unlike the coins, unreadable text is not reported here. The fallback is not stored either, so
// each read returns the minute of that read until set_login_time runs.
int64_t PrefData::get_login_time() {
  int64_t stamp = 0;
  if (parseInt64(PlayerPrefs::GetString("login_time", ""), stamp)) return stamp;
  return engine::WallClock::localMinutesSinceYearOne();
}
// Writes plain decimal text, which get_login_time reads back unchanged.
void PrefData::set_login_time() {
  PlayerPrefs::SetString("login_time", std::to_string(engine::WallClock::localMinutesSinceYearOne()));
}
