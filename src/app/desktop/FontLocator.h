#pragma once
// Finds the font file that draws every text of the game, Latin and Chinese alike. In order: the
// override (the --font flag, else PLONKO_FONT), fontconfig's match for a CJK sans face, then
// known Debian paths. The answer is looked up once per process and kept.
#include <string>

namespace app {

class FontLocator {
 public:
  // An empty path clears the override. Takes effect for lookups after the call.
  static void setOverride(std::string path);
  // The font file to open; empty when none was found (texts are then not drawn).
  static std::string find();

 private:
  static std::string lookUp();
};

}  // namespace app
