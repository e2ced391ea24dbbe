#include "app/desktop/SolidFill.h"

#include <algorithm>
#include <cmath>

namespace app {

SolidFill::~SolidFill() {
  for (auto& [key, s] : solids_)
    if (s.texture) SDL_DestroyTexture(s.texture);
}

void SolidFill::endFrame() {
  ++frame_;
  for (auto it = solids_.begin(); it != solids_.end();) {
    if (frame_ - it->second.lastUsed > kMaxIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = solids_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* SolidFill::solid(SDL_Color c, int w, int h) {
  uint32_t key = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
  Solid& s = solids_[key];
  s.lastUsed = frame_;
  // Copied from its second column on: rows that do not start on a 16-byte boundary take the
  // renderer's plain copy, not its streaming one.
  if (s.texture && s.w >= w + 1 && s.h >= h) return s.texture;
  if (s.texture) SDL_DestroyTexture(s.texture);
  s.texture = nullptr;
  // Grown in steps, so that a band a little taller than the last does not make another.
  s.w = std::max(s.w, (w + 1 + 63) / 64 * 64 + 1);
  s.h = std::max(s.h, (h + 63) / 64 * 64);
  if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, s.w, s.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, c.r, c.g, c.b, 255));
    s.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (s.texture) SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_NONE);
    SDL_FreeSurface(surface);
  }
  return s.texture;
}

void SolidFill::fill(SDL_Color color, const SDL_FRect* rects, int count) {
  if (count <= 0) return;
  if (color.a != 255) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectsF(renderer_, rects, count);
    return;
  }
  small_.clear();
  auto copy = [&](float x, float y, float w, float h) {
    SDL_Texture* t = solid(color, static_cast<int>(w), static_cast<int>(h));
    if (!t) return false;
    SDL_Rect src{1, 0, static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), src.w, src.h};
    SDL_RenderCopy(renderer_, t, &src, &dst);
    return true;
  };
  // The rows of a polygon come as rectangles one under the other: in blocks of up to kBlockRows
  // rows, the part all rows of a block cover is copied, and only the rows' ends are filled.
  for (int i = 0; i < count;) {
    int j = i + 1;
    float left = rects[i].x, right = rects[i].x + rects[i].w, rows = rects[i].h;
    while (j < count && rows < kBlockRows && rects[j].y == rects[j - 1].y + rects[j - 1].h) {
      float l = std::max(left, rects[j].x), r = std::min(right, rects[j].x + rects[j].w);
      if ((r - l) * (rows + rects[j].h) < (right - left) * rows) break;  // the block would shrink
      left = l, right = r, rows += rects[j].h;
      ++j;
    }
    if (right - left >= kCopyWidth && (right - left) * rows >= kCopyArea && copy(left, rects[i].y, right - left, rows)) {
      for (int k = i; k < j; ++k) {
        const SDL_FRect& r = rects[k];
        if (r.x < left) small_.push_back({r.x, r.y, left - r.x, r.h});
        if (r.x + r.w > right) small_.push_back({right, r.y, r.x + r.w - right, r.h});
      }
    } else {
      small_.insert(small_.end(), rects + i, rects + j);
    }
    i = j;
  }
  if (small_.empty()) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, 255);
  SDL_RenderFillRectsF(renderer_, small_.data(), static_cast<int>(small_.size()));
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

}  // namespace app
