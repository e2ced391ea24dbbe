#pragma once
// The static face of the settings store that game code uses. The application binds the store it
// opened in the data folder; until then (and in tests that bind nothing) a process-wide in-memory
// store serves, so a call never finds no store. Main thread only, like the store.
#include <cstdint>
#include <string>

namespace engine {

class SettingsStore;

class PlayerPrefs {
 public:
  // Binds `store` (not owned; it must outlive the binding). nullptr returns to the in-memory store.
  static void bind(SettingsStore* store);
  static SettingsStore* store();

  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static void SetInt(const std::string& key, int32_t value);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
