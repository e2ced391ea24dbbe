// A well-formed settings database whose rows hold anything SQLite can store: the game's own keys
// (and others) with either kind, and each value column an integer of any size, a real, a text, a
// blob or null. The store opens it and the game scene starts and runs on it: nothing crashes or
// throws, the coins the game reads are never negative, and what the game writes is kept across a
// reopen.
//
// Input: records of [key][kind][int column][text column][length][length bytes]; a key byte below
// the count of known keys names one, any other takes the record's bytes as the key.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "FuzzGame.h"
#include "FuzzTempDir.h"
#include "game/PrefData.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeys[] = {"level_unlock", "animal_level", "human_level", "animal_spawn_count", "human_spawn_count",
                                 "current_team", "long_coin", "gem", "sound", "music", "rate_use", "login_day",
                                 "day_claimed", "day_count_from_install", "login_time", "key_count", "ads_count",
                                 "rate_gdpr", "rate_gdpr_value", "Orvex_SDK_CREATE_DATE", "Orvex_SDK_Session_Count"};
constexpr size_t kKeyCount = sizeof kKeys / sizeof *kKeys;

// Binds column `index` as the variant `type` picks, from `bytes`.
void bind(sqlite3_stmt* s, int index, uint8_t type, const std::string& bytes) {
  int64_t number = 0;
  std::memcpy(&number, bytes.data(), std::min(bytes.size(), sizeof number));
  switch (type % 6) {
    case 0: sqlite3_bind_null(s, index); break;
    case 1: sqlite3_bind_int64(s, index, number); break;
    case 2: sqlite3_bind_int64(s, index, static_cast<int32_t>(number)); break;
    case 3: {
      double d = 0;
      std::memcpy(&d, &number, sizeof d);
      sqlite3_bind_double(s, index, d);
      break;
    }
    case 4: sqlite3_bind_text(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT); break;
    default: sqlite3_bind_blob(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT); break;
  }
}

void fill(const fs::path& file, const uint8_t* data, size_t size) {
  engine::SettingsStore::open(file);  // the store's own schema
  sqlite3* db = nullptr;
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) std::abort();
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, kind, int_value, text_value) VALUES(?, ?, ?, ?)", -1, &s, nullptr);
  size_t i = 0;
  while (i + 5 <= size) {
    const uint8_t keyPick = data[i], kind = data[i + 1], intType = data[i + 2], textType = data[i + 3];
    const size_t n = std::min<size_t>(data[i + 4], size - i - 5);
    const std::string bytes(reinterpret_cast<const char*>(data) + i + 5, n);
    i += 5 + n;
    const std::string key = keyPick < kKeyCount ? kKeys[keyPick] : bytes;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(s, 2, kind % 4 == 3 ? kind : kind % 2);  // now and then a kind that is neither
    bind(s, 3, intType, bytes);
    bind(s, 4, textType, bytes);
    sqlite3_step(s);
  }
  sqlite3_finalize(s);
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietLog();
  if (size > 2048) return 0;
  const FuzzScratchDir dir("settings_rows_fuzz");
  const fs::path file = dir / "settings.sqlite3";
  fill(file, data, size);
  {
    FuzzGame game(engine::SettingsStore::open(file));
    game.engine().runFrames(10);
    if (PrefData::long_coin() < 0) std::abort();
    PrefData::set_gem(7);
    game.engine().runFrames(1);
  }
  if (engine::SettingsStore::open(file)->getInt("gem") != 7) std::abort();
  return 0;
}
