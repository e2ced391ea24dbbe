// Opening the settings database: any bytes in settings.sqlite3 give a working store, the damaged
// file moved aside or its entries read, and the store keeps what is written to it across a reopen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzQuiet.h"
#include "FuzzTempDir.h"
#include "engine/settings/SettingsStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietLog();
  const FuzzScratchDir dir("settings_fuzz");
  const fs::path file = dir / "settings.sqlite3";
  fuzzWriteFile(file, data, size);
  {
    auto store = engine::SettingsStore::open(file);
    if (!store->persistent()) std::abort();  // the folder is there and writable: damage is moved aside
    store->setInt("fuzz_int", 7);
    store->setString("fuzz_text", "kept");
    store->commitFrame();
  }
  {
    auto store = engine::SettingsStore::open(file);
    if (store->getInt("fuzz_int") != 7 || store->getString("fuzz_text") != "kept") std::abort();
  }
  return 0;
}
