/*
 * Turns strings into textures and keeps them, so that a text repeated from frame to frame is laid
 * out and uploaded once. A lookup goes from the finished textures to the open fonts and, at the
 * bottom, to font bytes shared by the whole process. Failures are stored at each level too, so a
 * bad font or text is not tried again on every draw. Ageing runs on a frame counter that advances
 * only in endFrame, so without that call nothing expires.
 */
#include "app/desktop/TextCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <mutex>

#include "app/desktop/FontLocator.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"

namespace app {
namespace {

// The font file, read once per process: 5 MB for the CJK face, shared by every cache. The largest
// CJK collections are about 30 MB; a file past the limit is not a font to load whole.
constexpr std::size_t kMaxFontBytes = 128u << 20;
std::shared_ptr<const std::vector<unsigned char>> loadFontData() {
  static std::mutex m;
  static std::string loadedPath;
  static std::shared_ptr<const std::vector<unsigned char>> data;
  std::lock_guard<std::mutex> lock(m);
  std::string path = FontLocator::find();
  // A failed read is kept as an empty vector, so the same path is not read again. The result is
  // never null, which lets callers test it with empty() alone.
  if (data && path == loadedPath) return data;
  auto bytes = std::make_shared<std::vector<unsigned char>>();
  if (!path.empty()) {
    std::string read;
    const engine::BoundedRead result = engine::readBoundedFile(path, kMaxFontBytes, read);
    bytes->assign(read.begin(), read.end());
    if (result == engine::BoundedRead::TooLarge)
      engine::Log::error("The font file " + path + " is larger than " + std::to_string(kMaxFontBytes) + " bytes; it is not used");
    else if (bytes->empty())
      engine::Log::error("Cannot read the font file " + path);
  }
  loadedPath = path;
  data = bytes;
  return data;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  if (TTF_Init() != 0) engine::Log::error(std::string("SDL_ttf does not start: ") + TTF_GetError());
  fontData_ = loadFontData();
}

TextCache::~TextCache() {
  // Fonts have to be closed before TTF_Quit shuts the library down.
  for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  TTF_Quit();
}

TTF_Font* TextCache::font(int pixels, bool bold) {
  auto key = std::make_pair(pixels, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // Clearing closes every open font, so a pointer returned earlier must not be held across another
  // call.
  if (fonts_.size() >= kMaxFonts) {  // many sizes in passing (scale animations): start over
    for (auto& [k, open] : fonts_)
      if (open) TTF_CloseFont(open);
    fonts_.clear();
  }
  TTF_Font* f = nullptr;
  if (!fontData_->empty()) {
    // SDL reads these bytes in place for as long as the font is open; fontData_ keeps them alive.
    // The 1 below hands over only the stream, not the bytes.
    SDL_RWops* rw = SDL_RWFromConstMem(fontData_->data(), static_cast<int>(fontData_->size()));
    f = rw ? TTF_OpenFontRW(rw, 1, pixels) : nullptr;
    if (f && bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (!f && !warned_) {
      engine::Log::error(std::string("Cannot open the font: ") + TTF_GetError());
      warned_ = true;
    }
  }
  fonts_[key] = f;
  return f;
}

// The returned pointer stays good until endFrame drops the entry, since map nodes do not move on
// insertion.
const TextCache::Entry* TextCache::get(const std::string& text, int pixels, bool bold, int wrapWidth, int align, SDL_Color tint) {
  if (text.empty() || fontData_->empty()) return nullptr;
  pixels = std::clamp(pixels, kMinPixels, kMaxPixels);
  wrapWidth = std::max(wrapWidth, 0);
  align = std::clamp(align, 0, 2);
  uint32_t rgb = static_cast<uint32_t>(tint.r) << 16 | static_cast<uint32_t>(tint.g) << 8 | tint.b;
  auto key = std::make_tuple(text, pixels, bold, wrapWidth, align, rgb);
  if (auto it = entries_.find(key); it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  Entry e;
  e.lastUsed = frame_;
  if (TTF_Font* f = font(pixels, bold)) {
    SDL_Color white{tint.r, tint.g, tint.b, 255};
    int w = 0, h = 0;
    bool breaks = text.find('\n') != std::string::npos;
    bool tooWide = wrapWidth > 0 && TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0 && w > wrapWidth;
    SDL_Surface* s = nullptr;
    if (breaks || tooWide) {
      TTF_SetFontWrappedAlign(f, align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
      // A width of 0 breaks at newlines only: a short "a\nb" passes 0, while a text 260 wide with
      // wrapWidth 200 wraps at 200.
      s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, tooWide ? static_cast<Uint32>(wrapWidth) : 0);
    } else {
      s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (s) {
      e.texture = SDL_CreateTextureFromSurface(renderer_, s);
      e.w = s->w;
      e.h = s->h;
      SDL_FreeSurface(s);
      if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    if (!e.texture && !warned_) {
      engine::Log::error("Cannot draw the text \"" + text + "\": " + TTF_GetError());
      warned_ = true;
    }
  }
  auto [it, inserted] = entries_.emplace(std::move(key), e);
  return it->second.texture ? &it->second : nullptr;
}

void TextCache::endFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // An entry last used in frame 10 survives frame 100 and goes at 101.
    if (frame_ - it->second.lastUsed > kMaxIdleFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace app
