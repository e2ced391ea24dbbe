/*
 * Resolves one font path and caches it behind a mutex. A lookup tries the override or environment
 * variable, then fontconfig, then fixed paths, and takes the first that is a regular file. Setting
 * an override only marks the cache stale, so the search itself runs in the next find.
 */
#include "app/desktop/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"

namespace app {
namespace {

std::mutex gMutex;
std::string gOverride;
std::string gFound;
bool gLookedUp = false;

bool isFile(const std::string& p) {
  // The error_code overload makes a path that cannot be examined count as no file instead of
  // throwing.
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// fontconfig's best match for a face with Chinese coverage, from a configuration of its own that is
// released again: the lookup runs once per process.
std::string fontconfigMatch() {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::string file;
  if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("WenQuanYi Micro Hei:lang=zh-cn"))) {
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* path = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
      // The path string belongs to the match pattern, so it is copied into file before the pattern
      // is destroyed.
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return file;
}

}  // namespace

void FontLocator::setOverride(std::string path) {
  std::lock_guard<std::mutex> lock(gMutex);
  gOverride = std::move(path);
  gLookedUp = false;
}

std::string FontLocator::find() {
  std::lock_guard<std::mutex> lock(gMutex);
  if (!gLookedUp) {
    // Runs with gMutex held, so lookUp reads gOverride without locking; locking there again would
    // deadlock. An empty result is cached too, which keeps the error from being logged on every
    // call.
    gFound = lookUp();
    gLookedUp = true;
  }
  return gFound;
}

std::string FontLocator::lookUp() {
  std::string wanted = gOverride;
  if (wanted.empty())
    if (const char* env = std::getenv("PLONKO_FONT")) wanted = env;
  if (!wanted.empty()) {
    if (isFile(wanted)) return wanted;
    engine::Log::error("Font file not found: " + wanted + "; looking for the system font instead");
  }
  // Fontconfig answers with the closest installed font, so this may be a different face from the
  // one asked for.
  if (std::string fc = fontconfigMatch(); isFile(fc)) return fc;
  for (const char* known : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                            "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (isFile(known)) return known;
  engine::Log::error("No font found (install fonts-wqy-microhei or pass --font FILE): texts are not drawn");
  return {};
}

}  // namespace app
