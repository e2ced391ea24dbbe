#pragma once
// The program's settings: each has a command-line flag and an environment variable; the flag wins.
// Service addresses and keys are settings, never built in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppSettings {
  std::string dataDir;        // --data-dir, PLONKO_DATA_DIR
  std::string warehouseUrl;   // --warehouse-url, PLONKO_WAREHOUSE_URL
  std::string abUrl;          // --ab-url, PLONKO_AB_URL
  std::string storeUrl;       // --store-url, PLONKO_STORE_URL
  std::string probeUrls;      // --probe-urls, PLONKO_PROBE_URLS
  std::string mediationKey;   // --mediation-key, PLONKO_MEDIATION_KEY
  std::optional<uint64_t> seed;  // --seed, PLONKO_SEED
  std::string clock;          // --clock, PLONKO_CLOCK (local time 2026-12-22T08:00:00)
  std::string ads = "complete";  // --ads, PLONKO_ADS
  std::string analyticsCheck = "Available";  // --analytics-check, PLONKO_ANALYTICS_CHECK

  bool headless = false;      // --headless
  std::string script;         // --script FILE|-
  int autoplay = 0;           // --autoplay N
  std::string screenshot;     // --screenshot FILE
  double screenshotAfter = 0; // --screenshot-after S: the window closes after S seconds (then the shot)
  std::string font;           // --font FILE, PLONKO_FONT: the font of every text
  std::string artDir;         // --art-dir DIR, PLONKO_ART_DIR: the pictures (default beside the install)
  std::string artSheet;       // --art-sheet FILE: draw every picture with its name into a PNG and exit
  std::string lang;           // --lang zh|en, PLONKO_LANG: the language of the texts (remembered)
  double seconds = 0;         // --seconds S: headless run length without a script
  // --window WxH: the window's size in points, and the screen headless runs lay the frame out on
  // (0: 540x960, phone proportions).
  int windowW = 0, windowH = 0;
  bool help = false;

  // Parses argv over the environment. Unknown flags or bad values fill `error`.
  static AppSettings parse(int argc, char** argv, std::string& error);
  static std::string usage();
};
