/*
 * Forwards each static call to whichever store is current: the bound one or, while none is bound,
 * an in-memory one. bind() only swaps a pointer, so the next call already uses the new store and
 * no values move from one store to the other.
 */
#include "engine/settings/PlayerPrefs.h"

#include <memory>

#include "engine/settings/SettingsStore.h"

namespace engine {
namespace {

SettingsStore* g_bound = nullptr;

SettingsStore& fallback() {
  // Made at the first call that needs it and kept until process exit.
  static const std::unique_ptr<SettingsStore> store = SettingsStore::inMemory();
  return *store;
}

}  // namespace

void PlayerPrefs::bind(SettingsStore* store) { g_bound = store; }
SettingsStore* PlayerPrefs::store() { return g_bound ? g_bound : &fallback(); }

int32_t PlayerPrefs::GetInt(const std::string& key, int32_t def) { return store()->getInt(key, def); }
void PlayerPrefs::SetInt(const std::string& key, int32_t value) { store()->setInt(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
  return store()->getString(key, def);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { store()->setString(key, value); }
bool PlayerPrefs::HasKey(const std::string& key) { return store()->hasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { store()->deleteKey(key); }
void PlayerPrefs::DeleteAll() { store()->deleteAll(); }
void PlayerPrefs::Save() { store()->save(); }

}  // namespace engine
