#pragma once
// Where the game keeps its files: the settings store and the recorded stand-in events.
#include <filesystem>

namespace engine {

class DataFolder {
 public:
  // The first that is set and not empty: `explicitDir` (from --data-dir), $PLONKO_DATA_DIR,
  // $XDG_DATA_HOME/plonko-gurbit (only when absolute, as XDG asks), $HOME/.local/share/plonko-gurbit.
  // With no HOME either, the home folder of the user's account record; failing that, the current
  // folder's "plonko-gurbit-data". The folder is created; when that fails an error line is written
  // and the path is still returned (the settings store then falls back to memory).
  static std::filesystem::path resolve(const std::filesystem::path& explicitDir = {});

  // "<folder>/settings.sqlite3".
  static std::filesystem::path settingsFile(const std::filesystem::path& folder);
};

}  // namespace engine
