#pragma once
// Opaque rectangles of one colour for one SDL renderer. The software renderer fills rows of 16
// pixels and more with streaming stores that go to memory, past the cache: several times slower
// than copying the same rows from a texture, and what is drawn over them next misses the cache.
// So large parts are copied from a texture of their colour (kept while it is used), and only the
// narrow rest is filled.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

namespace app {

class SolidFill {
 public:
  explicit SolidFill(SDL_Renderer* renderer) : renderer_(renderer) {}
  ~SolidFill();
  SolidFill(const SolidFill&) = delete;
  SolidFill& operator=(const SolidFill&) = delete;

  // Whole-pixel rectangles in `color`; a colour that is not opaque is blended, as a fill is.
  void fill(SDL_Color color, const SDL_FRect* rects, int count);
  // Frees the textures not used for kMaxIdleFrames frames. Call once per drawn frame.
  void endFrame();
  static constexpr int kMaxIdleFrames = 120;
  // Parts at least this wide and this many pixels are copied; blocks of rows are this tall at most.
  static constexpr float kCopyWidth = 24, kCopyArea = 256, kBlockRows = 16;
  size_t textureCount() const { return solids_.size(); }

 private:
  struct Solid {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int64_t lastUsed = 0;
  };
  // A texture of the colour at least w x h (plus the column it is copied from after), or null.
  SDL_Texture* solid(SDL_Color color, int w, int h);

  SDL_Renderer* renderer_;
  std::map<uint32_t, Solid> solids_;
  std::vector<SDL_FRect> small_;
  int64_t frame_ = 0;
};

}  // namespace app
