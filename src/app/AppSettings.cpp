#include "app/AppSettings.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/IAnalytics.h"

namespace {

std::string env(const char* name) {
  // getenv gives null for an unset variable, which must not reach std::string; unset and empty
  // therefore look the same to parse.
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Accepts plain decimal digits that fit in 64 bits. On failure out keeps its value:
// 18446744073709551616 passes the digit test, but from_chars reports it as out of range.
bool parseU64(const std::string& s, uint64_t& out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Why a seed text is refused: a sign, a value past 64 bits, or not digits at all.
std::string seedError(const std::string& name, const std::string& v) {
  // The size test leaves a lone "-" to the last message, since it has no digits; "-5" is refused
  // here.
  if (v.size() > 1 && v[0] == '-' && v.find_first_not_of("0123456789", 1) == std::string::npos)
    return name + " must be 0 or more: " + v;
  // Callers come here only after parseU64 has refused the text, so all digits can only mean that
  // the value is too large.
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
// Asks the platform's own parser, so the accepted status names are not listed a second time here.
bool validCheck(const std::string& s) { return platform::parseDependencyStatus(s).has_value(); }

// A refused word, with the text the user sees. Thrown from an option's callback, which runs as soon as
// the option is read, so the first mistake on the line is the one reported.
struct Refused {
  std::string text;
};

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

  // Every option takes its value as the next word (a value may start with "-", as "--seed -5" does)
  // and checks it itself, so each refusal keeps its own wording. CLI11 collects unknown words instead
  // of stopping; `unknown` reports the first of them as soon as a later option is read, so a mistake
  // is reported in the order it appears on the line. "-h" is collected too and means --help. A
  // repeated option keeps its last value.
  CLI::App cli{"", "plonko-gurbit"};
  cli.set_help_flag();  // usage() is the help text; main prints it
  cli.allow_extras();
  auto unknown = [&cli, &s] {
    for (const std::string& w : cli.remaining()) {
      if (w != "-h") throw Refused{"unknown option: " + w};
      s.help = true;
    }
  };
  std::vector<std::string> valueNames;
  auto option = [&](const std::string& name, std::function<void(const std::string&)> take) {
    valueNames.push_back(name);
    cli.add_option_function<std::string>(name, [unknown, take = std::move(take)](const std::string& v) {
         unknown();
         take(v);
       })
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
        ->trigger_on_parse();
  };
  auto flag = [&](const std::string& name, bool& out) {
    cli.add_flag_callback(name, [unknown, &out] {
         unknown();
         out = true;
       })
        ->disable_flag_override()
        ->trigger_on_parse();
  };
  flag("--help", s.help);
  flag("--headless", s.headless);

  const std::pair<const char*, std::string*> text[] = {
      {"--data-dir", &s.dataDir},       {"--warehouse-url", &s.warehouseUrl}, {"--ab-url", &s.abUrl},
      {"--store-url", &s.storeUrl},     {"--probe-urls", &s.probeUrls},       {"--mediation-key", &s.mediationKey},
      {"--clock", &s.clock},            {"--ads", &s.ads},                    {"--script", &s.script},
      {"--screenshot", &s.screenshot},  {"--font", &s.font},                  {"--analytics-check", &s.analyticsCheck},
      {"--record", &s.record},          {"--window-script", &s.windowScript}, {"--art-dir", &s.artDir},
      {"--art-sheet", &s.artSheet},     {"--lang", &s.lang}};
  for (const auto& [name, out] : text) {
    option(name, [flag = std::string(name), out = out](const std::string& v) {
      // An empty value given on purpose is a mistake, not a request for the default.
      if (v.empty() && (flag == "--data-dir" || flag == "--script" || flag == "--record"))
        throw Refused{flag + " needs a " + (flag == "--data-dir" ? "folder name" : "file name") + ", not an empty text"};
      *out = v;
    });
  }
  option("--seed", [&s](const std::string& v) {
    uint64_t n;
    if (!parseU64(v, n)) throw Refused{seedError("--seed", v)};
    s.seed = n;
  });
  option("--autoplay", [&s](const std::string& v) {
    uint64_t n;
    if (!parseU64(v, n) || n > 100000) throw Refused{"--autoplay needs a level count: " + v};
    s.autoplay = static_cast<int>(n);
  });
  option("--window", [&s](const std::string& v) {
    if (!parseWindow(v, s.windowW, s.windowH)) throw Refused{"--window needs WIDTHxHEIGHT, each 64 to 8192: " + v};
  });
  for (const auto& [name, out] : {std::pair{"--seconds", &s.seconds}, std::pair{"--screenshot-after", &s.screenshotAfter}}) {
    option(name, [flag = std::string(name), out = out](const std::string& v) {
      char* end = nullptr;
      const double d = std::strtod(v.c_str(), &end);
      if (v.empty() || !end || *end || !(d >= 0) || d > 1e7) throw Refused{flag + " needs a duration: " + v};
      *out = d;
    });
  }

  // Options are written "--flag value"; "--flag=value" is refused as an unknown word (its value may be
  // an address with a password in it, and one spelling keeps scripts comparable). CLI11 would split
  // it, so the line is read only up to the first such word where an option is expected.
  std::vector<std::string> words;
  std::string cutAt;
  for (int i = 1; i < argc; ++i) {
    std::string w = argv[i] ? argv[i] : "";
    if (w.size() > 2 && w.starts_with("--") && w.find('=') != std::string::npos) {
      cutAt = w;
      break;
    }
    const bool takesValue = std::find(valueNames.begin(), valueNames.end(), w) != valueNames.end();
    words.push_back(std::move(w));
    if (takesValue && i + 1 < argc) words.emplace_back(argv[++i] ? argv[i] : "");
  }
  std::reverse(words.begin(), words.end());  // CLI11 reads the words last first
  try {
    cli.parse(words);
    unknown();
    if (!cutAt.empty()) throw Refused{"unknown option: " + cutAt};
  } catch (const Refused& r) {
    error = r.text;
    return s;
  } catch (const CLI::ArgumentMismatch& e) {
    // The last word is an option that wants a value: "--seed: 1 required TEXT missing".
    const std::string what = e.what();
    error = what;
    for (const std::string& n : valueNames)
      if (what.starts_with(n + ":")) error = n + " needs a value";
    try {
      unknown();
    } catch (const Refused& r) {
      error = r.text;
    }
    return s;
  } catch (const CLI::Error& e) {
    error = e.what();
    return s;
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
  --script FILE|-          run automation commands from FILE (or standard input), headless;
                           a recording made with --record is replayed
  --record FILE            record this run (window or headless) into FILE for replay
  --window-script FILE     in the window: play FILE's gestures as mouse events (tests)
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
