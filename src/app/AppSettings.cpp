#include "app/AppSettings.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "platform/IAnalytics.h"

namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

bool parseU64(const std::string& s, uint64_t& out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Why a seed text is refused: a sign, a value past 64 bits, or not digits at all.
std::string seedError(const std::string& name, const std::string& v) {
  if (v.size() > 1 && v[0] == '-' && v.find_first_not_of("0123456789", 1) == std::string::npos)
    return name + " must be 0 or more: " + v;
  if (!v.empty() && v.find_first_not_of("0123456789") == std::string::npos)
    return name + " is larger than 18446744073709551615: " + v;
  return name + " is not a number: " + v;
}

// "540x960": both sides from 64 to 8192.
bool parseWindow(const std::string& v, int& w, int& h) {
  size_t x = v.find('x');
  if (x == std::string::npos) return false;
  uint64_t a = 0, b = 0;
  if (!parseU64(v.substr(0, x), a) || !parseU64(v.substr(x + 1), b)) return false;
  if (a < 64 || b < 64 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

bool validAds(const std::string& s) { return s == "complete" || s == "fail" || s == "unavailable" || s == "backup"; }
bool validCheck(const std::string& s) { return platform::parseDependencyStatus(s).has_value(); }

}  // namespace

AppSettings AppSettings::parse(int argc, char** argv, std::string& error) {
  AppSettings s;
  s.dataDir = env("PLONKO_DATA_DIR");
  s.warehouseUrl = env("PLONKO_WAREHOUSE_URL");
  s.abUrl = env("PLONKO_AB_URL");
  s.storeUrl = env("PLONKO_STORE_URL");
  s.probeUrls = env("PLONKO_PROBE_URLS");
  s.mediationKey = env("PLONKO_MEDIATION_KEY");
  s.clock = env("PLONKO_CLOCK");
  s.font = env("PLONKO_FONT");
  s.artDir = env("PLONKO_ART_DIR");
  s.lang = env("PLONKO_LANG");
  if (std::string a = env("PLONKO_ADS"); !a.empty()) s.ads = a;
  if (std::string c = env("PLONKO_ANALYTICS_CHECK"); !c.empty()) s.analyticsCheck = c;
  if (std::string seed = env("PLONKO_SEED"); !seed.empty()) {
    uint64_t v;
    if (parseU64(seed, v)) s.seed = v;
    else error = seedError("PLONKO_SEED", seed);
  }

  std::map<std::string, std::string*> text{
      {"--data-dir", &s.dataDir},     {"--warehouse-url", &s.warehouseUrl}, {"--ab-url", &s.abUrl},
      {"--store-url", &s.storeUrl},   {"--probe-urls", &s.probeUrls},       {"--mediation-key", &s.mediationKey},
      {"--clock", &s.clock},          {"--ads", &s.ads},                    {"--script", &s.script},
      {"--screenshot", &s.screenshot}, {"--font", &s.font},           {"--analytics-check", &s.analyticsCheck},
      {"--art-dir", &s.artDir},       {"--art-sheet", &s.artSheet}, {"--lang", &s.lang}};
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      s.help = true;
    } else if (a == "--headless") {
      s.headless = true;
    } else if (auto it = text.find(a); it != text.end()) {
      if (!value(*it->second)) return s;
      // An empty value given on purpose is a mistake, not a request for the default.
      if (it->second->empty() && (a == "--data-dir" || a == "--script")) {
        error = a + " needs a " + (a == "--script" ? "file name" : "folder name") + ", not an empty text";
        return s;
      }
    } else if (a == "--seed") {
      uint64_t n;
      if (!value(v)) return s;
      if (!parseU64(v, n)) { error = seedError("--seed", v); return s; }
      s.seed = n;
    } else if (a == "--autoplay") {
      uint64_t n;
      if (!value(v)) return s;
      if (!parseU64(v, n) || n > 100000) { error = "--autoplay needs a level count: " + v; return s; }
      s.autoplay = static_cast<int>(n);
    } else if (a == "--window") {
      if (!value(v)) return s;
      if (!parseWindow(v, s.windowW, s.windowH)) { error = "--window needs WIDTHxHEIGHT, each 64 to 8192: " + v; return s; }
    } else if (a == "--seconds" || a == "--screenshot-after") {
      if (!value(v)) return s;
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      if (v.empty() || !end || *end || !(d >= 0) || d > 1e7) { error = a + " needs a duration: " + v; return s; }
      (a == "--seconds" ? s.seconds : s.screenshotAfter) = d;
    } else {
      error = "unknown option: " + a;
      return s;
    }
  }
  if (!validAds(s.ads)) error = "ads policy must be complete, fail, unavailable or backup: " + s.ads;
  else if (!validCheck(s.analyticsCheck)) error = "analytics check must be Available or an Unavailable… status: " + s.analyticsCheck;
  std::error_code ec;
  if (error.empty() && !s.script.empty() && s.script != "-" && std::filesystem::is_directory(s.script, ec))
    error = "--script names a folder, not a script file: " + s.script;
  return s;
}

std::string AppSettings::usage() {
  return R"(Usage: plonko-gurbit [options]
  --headless               run the frame loop without a window
  --script FILE|-          run automation commands from FILE (or standard input), headless
  --autoplay N             let the bot play N levels, headless (after --script's commands)
  --seconds S              headless run length when there is no script or bot (default 0)
  --screenshot FILE        write a PNG of the last frame
  --screenshot-after S     in the window: close it after S seconds of real time (and write the shot)
  --window WxH             window size; headless runs lay the frame out at it too (default 540x960)
  --font FILE              font for every text (default: fontconfig's CJK sans)  [PLONKO_FONT]
  --art-dir DIR            pictures of units and icons (default: beside the game)  [PLONKO_ART_DIR]
  --art-sheet FILE         draw every picture with its name into a PNG, then exit
  --lang LANG              language of the texts, zh or en; remembered for later starts [PLONKO_LANG]
  --data-dir DIR           data folder (settings store, recorded service calls)   [PLONKO_DATA_DIR]
  --warehouse-url URL      analytics warehouse base address                       [PLONKO_WAREHOUSE_URL]
  --ab-url URL             A/B configuration service base address                 [PLONKO_AB_URL]
  --store-url URL          store page base address                                [PLONKO_STORE_URL]
  --probe-urls A,B,C       connectivity probe addresses                           [PLONKO_PROBE_URLS]
  --mediation-key KEY      ad mediation application key                           [PLONKO_MEDIATION_KEY]
  --seed N                 random seed                                            [PLONKO_SEED]
  --clock TIME             wall clock at start, local time 2026-12-22T08:00:00    [PLONKO_CLOCK]
  --ads POLICY             rewarded-ad outcome: complete, fail, unavailable, backup [PLONKO_ADS]
  --analytics-check STATUS answer of the analytics start-up check: Available,    [PLONKO_ANALYTICS_CHECK]
                           UnavailableMissing, UnavailableOther, ...
  --help                   this text
)";
}
