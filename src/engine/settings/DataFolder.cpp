/*
 * Chooses the data folder and creates it. The first usable choice wins: the caller's path, the
 * program's own variable, the XDG data folder, the home folder, then a folder relative to the
 * working directory.
 */
#include "engine/settings/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "plonko-gurbit";

fs::path env(const char* name) {
  const char* v = std::getenv(name);
  return v ? fs::path(v) : fs::path();
}

fs::path homeFolder() {
  if (fs::path home = env("HOME"); !home.empty()) return home;
  struct passwd pw {};
  struct passwd* found = nullptr;
  char buf[4096];
  // A zero result can still mean no entry, hence the check of found; pw_dir may point into buf, so
  // it is copied into the returned path.
  if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return {};
}

fs::path choose(const fs::path& explicitDir) {
  if (!explicitDir.empty()) return explicitDir;
  if (fs::path dir = env("PLONKO_DATA_DIR"); !dir.empty()) return dir;
  // An unset or relative value fails this test and falls through to the home folder.
  if (fs::path xdg = env("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / kAppFolder;
  if (fs::path home = homeFolder(); !home.empty()) return home / ".local" / "share" / kAppFolder;
  Log::warning("DataFolder: no home folder; using ./plonko-gurbit-data");
  return fs::path("plonko-gurbit-data");
}

}  // namespace

fs::path DataFolder::resolve(const fs::path& explicitDir) {
  const fs::path dir = choose(explicitDir);
  std::error_code ec, statEc;
  fs::create_directories(dir, ec);
  // An existing folder passes too. On failure the path is still returned after the error is
  // logged.
  if (!fs::is_directory(dir, statEc))
    Log::error("DataFolder: cannot create " + dir.string() + ": " + (ec ? ec.message() : "not a folder"));
  return dir;
}

fs::path DataFolder::settingsFile(const fs::path& folder) { return folder / "settings.sqlite3"; }

}  // namespace engine
