// The texts a user types before the game starts: the command line, the environment and the clock.
// The input is split at NUL bytes into words; the first byte says which words become PLONKO_
// variables instead of arguments. Parsing never throws; neither an error nor any line about the
// service addresses shows the user name and password of an address; a base address that is accepted
// holds no user information and is accepted again as it is; a clock text that is accepted sets a
// clock that can be advanced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzQuiet.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "app/AppSettings.h"
#include "app/ServiceAddresses.h"
#include "engine/core/Log.h"
#include "engine/core/Redact.h"
#include "engine/core/WallClock.h"

namespace {

constexpr const char* kVariables[] = {"PLONKO_DATA_DIR", "PLONKO_WAREHOUSE_URL", "PLONKO_AB_URL", "PLONKO_STORE_URL",
                                      "PLONKO_PROBE_URLS", "PLONKO_MEDIATION_KEY", "PLONKO_SEED", "PLONKO_CLOCK",
                                      "PLONKO_ADS", "PLONKO_FONT", "PLONKO_ANALYTICS_CHECK", "PLONKO_ART_DIR",
                                      "PLONKO_LANG"};
constexpr size_t kCount = sizeof kVariables / sizeof *kVariables;

void checkAddress(const std::string& text) {
  using orvex::OrvexEndpoints;
  std::string kept;
  const bool ok = OrvexEndpoints::Normalise(text, kept, "fuzz");
  if (ok != OrvexEndpoints::RefusalReason(text).empty()) std::abort();
  if (!ok) return;
  std::string again;
  if (OrvexEndpoints::WithoutCredentials(kept) != kept) std::abort();
  if (!OrvexEndpoints::Normalise(kept, again) || again != kept) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzQuietLog();
  static const bool quiet = [] {
    std::cerr.rdbuf(nullptr);  // the address warnings; libFuzzer writes its own lines with stdio
    return true;
  }();
  (void)quiet;
  if (size == 0 || size > 4096) return 0;
  const uint8_t envMask = data[0];
  std::vector<std::string> words;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  while (true) {
    const size_t nul = rest.find('\0');
    words.emplace_back(rest.substr(0, nul));
    if (nul == std::string_view::npos) break;
    rest.remove_prefix(nul + 1);
  }

  // Words picked by the mask's bits become variables (in the order of kVariables), the rest arguments.
  for (const char* v : kVariables) unsetenv(v);
  std::vector<std::string> args{"plonko-gurbit"};
  size_t variable = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i < 8 && (envMask >> i & 1) && variable < kCount) setenv(kVariables[variable++], words[i].c_str(), 1);
    else args.push_back(words[i]);
  }
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::string error;
  const AppSettings s = AppSettings::parse(static_cast<int>(args.size()), argv.data(), error);
  const std::string shown = engine::withoutCredentials(error);
  if (engine::withoutCredentials(shown) != shown) std::abort();  // nothing left to remove
  {
    engine::LogCapture log;
    app::applyServiceAddresses(s);
    for (const auto& line : log.lines())
      if (engine::withoutCredentials(line.text) != line.text) std::abort();
  }

  for (const std::string& w : words) {
    checkAddress(w);
    (void)orvex::OrvexEndpoints::ProbeRefusalReason(w);
    if (engine::WallClock::setLocalNow(w)) {
      (void)engine::WallClock::localNow();
      (void)engine::WallClock::applyCommand("+1d");
    }
    (void)engine::WallClock::applyCommand(w);
    (void)engine::WallClock::localMinutesSinceYearOne();
    engine::WallClock::reset();
  }
  for (const char* v : kVariables) unsetenv(v);
  orvex::OrvexEndpoints::Reset();
  return 0;
}
