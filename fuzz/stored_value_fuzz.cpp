// Reading a stored value of each type the game and the SDK keep in the settings store. The first
// byte picks the reader, the rest is the stored text. A value that was read writes back to a text
// that reads again to the same value; the game's decimal texts never read as a negative wallet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "FuzzQuiet.h"
#include "analytics/abtesting/ReceiveConfig.h"
#include "analytics/core/DateTime.h"
#include "analytics/core/OrvexJson.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/PrefData.h"

namespace {

template <class T>
void roundTrip(const std::string& text) {
  T value;
  try {
    value = orvex::OrvexJson::Decode<T>(text);
  } catch (const std::exception&) {
    return;  // the SDK logs it and deletes the key
  }
  try {
    if (!(orvex::OrvexJson::Decode<T>(orvex::OrvexJson::Encode(value)) == value)) std::abort();
  } catch (const std::exception&) {
    std::abort();  // what the SDK stored it must be able to read
  }
}

void roundTripConfig(const std::string& text) {
  orvex::ReceiveConfig value;
  try {
    value = orvex::OrvexJson::Decode<orvex::ReceiveConfig>(text);
  } catch (const std::exception&) {
    return;
  }
  const std::string stored = orvex::OrvexJson::Encode(value);
  try {
    if (orvex::OrvexJson::Encode(orvex::OrvexJson::Decode<orvex::ReceiveConfig>(stored)) != stored) std::abort();
  } catch (const std::exception&) {
    std::abort();
  }
}

void gameTexts(const std::string& text) {
  static const auto store = [] {
    auto s = engine::SettingsStore::inMemory();
    engine::PlayerPrefs::bind(s.get());
    return s;
  }();
  store->setString("long_coin", text);
  store->setString("login_time", text);
  store->setString("current_team", text);
  if (PrefData::long_coin() < 0) std::abort();
  (void)PrefData::get_login_time();
  (void)PrefData::current_team();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietLog();
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0: roundTrip<int>(text); break;
    case 1: roundTrip<std::int64_t>(text); break;
    case 2: roundTrip<orvex::DateTime>(text); break;
    case 3: roundTrip<std::string>(text); break;
    case 4: roundTripConfig(text); break;
    default: gameTexts(text); break;
  }
  return 0;
}
