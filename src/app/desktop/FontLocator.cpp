/*
 * Picks one font path for the process and remembers it. The first lookup tries the override, then
 * the environment variable, then fontconfig and then fixed paths; a requested path that is not a
 * file is logged and the search goes on. One mutex guards the remembered answer, and setting an
 * override discards it, so the next find() searches again.
 */
#include "app/desktop/FontLocator.h"

#include <cstdio>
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
  std::error_code ec;
  // The error_code overload gives false for a path that cannot be examined, where the other
  // overload would throw.
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// fontconfig's best match for a face with Chinese coverage. The pattern is a constant: no outside
// text reaches the command line.
std::string fcMatch() {
  FILE* pipe = popen("fc-match -f '%{file}' 'WenQuanYi Micro Hei:lang=zh-cn' 2>/dev/null", "r");
  if (!pipe) return {};
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  pclose(pipe);
  return out;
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
    // Runs with gMutex held, which is not recursive, so lookUp() must not call find() or
    // setOverride(). An empty result is remembered too.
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
  if (std::string fc = fcMatch(); isFile(fc)) return fc;
  for (const char* known : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                            "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
    if (isFile(known)) return known;
  engine::Log::error("No font found (install fonts-wqy-microhei or pass --font FILE): texts are not drawn");
  return {};
}

}  // namespace app
