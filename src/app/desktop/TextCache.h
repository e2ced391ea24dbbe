#pragma once
// Rendered strings as textures of one SDL renderer, in the colour they are drawn in. Fonts are
// opened per whole pixel size from one in-memory copy of the font file. An entry not used for
// kMaxIdleFrames frames is freed, so scale animations (each frame a new size) do not pile up.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace app {

class TextCache {
 public:
  static constexpr int kMaxIdleFrames = 90;
  static constexpr int kMinPixels = 4, kMaxPixels = 240;
  static constexpr size_t kMaxFonts = 48;  // open sizes kept

  struct Entry {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    int64_t lastUsed = 0;
  };

  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool hasFont() const { return !fontData_->empty(); }
  // The texture of `text` at `pixels` tall (clamped to kMinPixels..kMaxPixels). A text wider than
  // wrapWidth pixels (when above 0), or one with line breaks, is broken into lines aligned by
  // `align` (0 left, 1 centre, 2 right). Null for an empty text, without a font, or when rendering
  // fails (logged once).
  // The glyphs are drawn in `tint` (its alpha ignored): a texture already in its colour is copied
  // by the software renderer's fast path, a tinted one through the slow one.
  const Entry* get(const std::string& text, int pixels, bool bold, int wrapWidth, int align = 1,
                   SDL_Color tint = {255, 255, 255, 255});
  // Frees what was idle too long. Call once per drawn frame.
  void endFrame();
  size_t size() const { return entries_.size(); }

 private:
  TTF_Font* font(int pixels, bool bold);

  SDL_Renderer* renderer_;
  std::shared_ptr<const std::vector<unsigned char>> fontData_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::map<std::tuple<std::string, int, bool, int, int, uint32_t>, Entry> entries_;
  int64_t frame_ = 0;
  bool warned_ = false;
};

}  // namespace app
