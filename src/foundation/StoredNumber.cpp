/*
 * Turns one settings entry into a number the caller can use. The entry's kind decides how it is
 * fetched, text passes through parseDecimalInt64, and the result is held to the caller's range.
 * Unreadable text and out-of-range values both report through reportOnce, whose table lasts for
 * the whole run.
 */
#include "foundation/StoredNumber.h"

#include <charconv>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"

namespace {

void reportOnce(const std::string& key, const std::string& stored, const std::string& line) {
  static std::unordered_map<std::string, std::string> reported;  // key -> the value last reported
  auto [it, fresh] = reported.try_emplace(key, stored);
  // try_emplace leaves an existing entry alone, so it->second is still the value last reported; a
  // key that switches between two bad values logs at each switch.
  if (!fresh && it->second == stored) return;
  it->second = stored;
  engine::Log::error(line);
}

}  // namespace

bool parseDecimalInt64(const std::string& text, int64_t& out) {
  const char* first = text.data();
  const char* last = first + text.size();
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (first < last && space(*first)) ++first;
  while (last > first && space(last[-1])) --last;
  // from_chars takes a leading '-' but not '+', so the plus is skipped by hand.
  if (first < last && *first == '+') {
    ++first;
    if (first < last && *first == '-') return false;  // "+-5" is not a number
  }
  if (first == last) return false;
  const auto [ptr, ec] = std::from_chars(first, last, out);
  // Text such as "12x" stops before last and fails, though out already holds 12; digits beyond 64
  // bits fail through ec, so they read as unreadable, not as a limit.
  return ec == std::errc() && ptr == last;
}

int64_t readStoredNumber(const std::string& key, int64_t def, int64_t min, int64_t max, bool* readable) {
  if (readable) *readable = true;
  engine::SettingsStore& store = *engine::PlayerPrefs::store();
  int64_t value = 0;
  std::string shown;
  switch (store.kindOf(key)) {
    case engine::SettingsStore::Kind::Missing:
      return def;
    case engine::SettingsStore::Kind::Int:
      value = store.getInt(key);
      shown = std::to_string(value);
      break;
    case engine::SettingsStore::Kind::String: {
      const std::string text = store.getString(key);
      shown = '"' + text.substr(0, 80) + (text.size() > 80 ? "...\"" : "\"");
      if (!parseDecimalInt64(text, value)) {
        if (readable) *readable = false;
        reportOnce(key, text.substr(0, 200),
                   "Stored \"" + key + "\" holds " + shown + ", not a number; reading " + std::to_string(def));
        return def;
      }
      break;
    }
  }
  // Only stored values get here: def is returned earlier, unclamped. With min 0, a stored -5 reads
  // as 0.
  if (value < min || value > max) {
    const int64_t held = value < min ? min : max;
    reportOnce(key, shown,
               "Stored \"" + key + "\" holds " + shown + ", outside " + std::to_string(min) + " to " + std::to_string(max) +
                   "; reading " + std::to_string(held));
    return held;
  }
  return value;
}
