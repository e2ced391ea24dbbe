#pragma once
// Textures of the art library's pictures for one SDL renderer, made on first use. A picture is
// drawn from the smallest of its halving sizes that is still at least as big as the target, so
// the software renderer's nearest-pixel scaling stays smooth.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <tuple>
#include <string>
#include <vector>

#include "app/desktop/SolidFill.h"

namespace app {

class ArtLibrary;

struct PictureOp {
  std::string name;
  SDL_FRect rect{};
  float angle = 0;  // degrees clockwise about the centre
  bool flip = false;  // mirrored left to right
  SDL_Color mod{255, 255, 255, 255};  // colour and alpha factors
  Uint8 flash = 0;  // the picture's own colours added again at this strength (a hit's white flash)
};

class PictureCache {
 public:
  explicit PictureCache(SDL_Renderer* renderer, ArtLibrary* library = nullptr);
  ~PictureCache();
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // True when the name has a picture to draw.
  bool has(const std::string& name);
  // True when the art table names a picture for it, drawn or not.
  bool known(const std::string& name);
  // Width over height of the picture (1 when unknown).
  float aspect(const std::string& name);
  void draw(const PictureOp& op);
  // Solid rectangles for the same renderer.
  SolidFill& solids() { return solids_; }
  // Frees the sized copies not drawn for kMaxIdleFrames frames. Call once per drawn frame.
  void endFrame();
  static constexpr int kMaxIdleFrames = 120;
  static constexpr int kStep = 2;  // sized copies are made in steps of this many pixels
  static constexpr float kTurnStep = 5;  // turned copies are made in steps of this many degrees
  static constexpr int kAlphaStep = 16;  // and faded ones in steps of this much alpha

 private:
  ArtLibrary& library();
  SDL_Texture* texture(const std::string& name, float pixels);

  SDL_Renderer* renderer_;
  ArtLibrary* library_;
  SolidFill solids_;
  std::map<std::pair<std::string, int>, SDL_Texture*> textures_;  // (name, level)
  struct Sized {
    SDL_Texture* texture = nullptr;
    SDL_Rect part{};  // the non-transparent part of the copy's box, which is all the texture holds
    int boxW = 0, boxH = 0;  // the copy's size: w x h, or the bounding box of it turned
    int64_t lastUsed = 0;
  };
  // How a sized copy looks: mirrored, turned by `turn` steps of kTurnStep degrees about its
  // centre, its colours and alpha multiplied by `mod` and brightened by `flash`.
  struct Look {
    bool flip = false;
    int turn = 0;
    SDL_Color mod{255, 255, 255, 255};
    Uint8 flash = 0;
    uint64_t key() const;
  };
  // A copy at exactly w x h pixels in that look, which the software renderer copies on its fast
  // path: without scaling, turning (it would make a turned surface on every draw) or colour
  // factors (which take its slow blender). Null when the picture is missing or wholly
  // transparent. `part` of a turned copy lies in the turned copy's bounding box, centred where
  // the unturned copy's centre is.
  const Sized* sized(const std::string& name, int w, int h, const Look& look);
  std::map<std::tuple<std::string, int, int, uint64_t>, Sized> sized_;
  int64_t frame_ = 0;
};

}  // namespace app
