#pragma once
// The pictures of the art table (content/art.json), decoded from the art folder once per process
// on first use and kept as surfaces that every renderer turns into its own textures. Nothing is
// read until a frame is drawn, so headless runs without screenshots load no pictures. Without the
// folder the game draws its stand-in shapes and says so in one warning line.
//
// The folder: the override (--art-dir, else PLONKO_ART_DIR), else share/plonko-gurbit/art beside
// an installed game, else build/art of the source tree (where scripts/setup puts the pictures).
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scenes/ArtTable.h"

namespace app {

class ArtLibrary {
 public:
  // The picture in halving sizes, 256 px down to kSmallest (the software renderer scales by
  // nearest pixel, so it is given the size just above the one drawn).
  struct Picture {
    std::vector<SDL_Surface*> levels;  // [0] the full picture
    int w = 0, h = 0;
  };
  static constexpr int kSmallest = 16;

  // An empty path clears the override. Takes effect for the next shared() that loads.
  static void setOverride(std::string dir);
  static std::filesystem::path defaultDir();
  // The table and folder to use from now on (the game passes its loaded content).
  static void configure(const ArtTable& table, std::filesystem::path dir);
  // The library of the process; unless configured, the table of the default content folder.
  static ArtLibrary& shared();
  // Forgets the shared library, so that the next shared() reads the settings again (tests).
  static void reset();

  ArtLibrary(ArtTable table, std::filesystem::path dir);
  ~ArtLibrary();
  ArtLibrary(const ArtLibrary&) = delete;
  ArtLibrary& operator=(const ArtLibrary&) = delete;

  const ArtTable& table() const { return table_; }
  const std::filesystem::path& dir() const { return dir_; }
  // The folder exists and held the first picture asked for (otherwise shapes are drawn).
  bool available();
  // The decoded picture of a table name (or an alias of one), or null: unknown name, no folder,
  // or a file that does not decode (logged once per name).
  const Picture* picture(const std::string& name);
  bool has(const std::string& name) { return picture(name) != nullptr; }
  // The picture's width and height ({0, 0} where picture() gives null). A picture not decoded
  // yet is read for its size and not kept, so a run that only lays figures out (headless) does
  // not hold every picture's pixels.
  std::pair<int, int> size(const std::string& name);
  // Pictures held decoded (observer).
  std::size_t decodedCount() const;
  // The table names a picture for it (whether or not the file is there).
  bool known(const std::string& name) const;

 private:
  ArtTable table_;
  std::filesystem::path dir_;
  int state_ = 0;  // 0 not looked at, 1 folder present, -1 absent (warned)
  std::map<std::string, std::unique_ptr<Picture>> pictures_;  // null entries: failed
  std::map<std::string, std::pair<int, int>> sizes_;           // read by size() alone
};

}  // namespace app
