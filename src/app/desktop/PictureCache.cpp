#include "app/desktop/PictureCache.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/ArtLibrary.h"

namespace app {

PictureCache::PictureCache(SDL_Renderer* renderer, ArtLibrary* library) : renderer_(renderer), library_(library) {}

PictureCache::~PictureCache() {
  for (auto& [key, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [key, e] : sized_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

void PictureCache::endFrame() {
  ++frame_;
  for (auto it = sized_.begin(); it != sized_.end();) {
    if (frame_ - it->second.lastUsed > kMaxIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = sized_.erase(it);
    } else {
      ++it;
    }
  }
}

const PictureCache::Sized* PictureCache::sized(const std::string& name, int w, int h, bool flip) {
  auto key = std::make_tuple(name, w, h, flip);
  if (auto it = sized_.find(key); it != sized_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  Sized e;
  e.lastUsed = frame_;
  const ArtLibrary::Picture* p = library().picture(name);
  if (p && !p->levels.empty()) {
    size_t level = 0;
    while (level + 1 < p->levels.size() && p->levels[level + 1]->w >= w && p->levels[level + 1]->h >= h) ++level;
    SDL_Surface* src = p->levels[level];
    if (SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)) {
      if (SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0 || SDL_BlitScaled(src, nullptr, dst, nullptr) == 0) {
        // Mirrored when asked, and cut to its non-transparent part: the renderer blends every
        // pixel it copies, and the pictures' margins are empty.
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int y = 0; y < h; ++y) {
          auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
          if (flip) std::reverse(row, row + w);
          for (int x = 0; x < w; ++x)
            if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
        if (x1 >= x0) {
          e.part = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
          if (SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, e.part.w, e.part.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
            SDL_SetSurfaceBlendMode(dst, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(dst, &e.part, cut, nullptr);
            e.texture = SDL_CreateTextureFromSurface(renderer_, cut);
            if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(cut);
          }
        }
      }
      SDL_FreeSurface(dst);
    }
  }
  auto it = sized_.emplace(std::move(key), e).first;
  return it->second.texture ? &it->second : nullptr;
}

ArtLibrary& PictureCache::library() { return library_ ? *library_ : ArtLibrary::shared(); }

bool PictureCache::has(const std::string& name) { return library().has(name); }
bool PictureCache::known(const std::string& name) { return library().known(name); }

float PictureCache::aspect(const std::string& name) {
  const ArtLibrary::Picture* p = library().picture(name);
  return p && p->h > 0 ? static_cast<float>(p->w) / static_cast<float>(p->h) : 1.0f;
}

SDL_Texture* PictureCache::texture(const std::string& name, float pixels) {
  const ArtLibrary::Picture* p = library().picture(name);
  if (!p || p->levels.empty()) return nullptr;
  int level = 0;
  while (level + 1 < static_cast<int>(p->levels.size()) && static_cast<float>(p->levels[level + 1]->w) >= pixels) ++level;
  auto key = std::make_pair(name, level);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, p->levels[static_cast<size_t>(level)]);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  textures_[key] = t;
  return t;
}

void PictureCache::draw(const PictureOp& op) {
  if (op.mod.a == 0 || !(op.rect.w > 0.5f) || !(op.rect.h > 0.5f)) return;
  if (op.angle == 0 && op.rect.w <= 512 && op.rect.h <= 512) {
    // Drawn from a copy of the right size, at whole pixels (off by at most a pixel).
    int w = std::max(kStep, static_cast<int>(std::lround(op.rect.w / kStep)) * kStep);
    int h = std::max(kStep, static_cast<int>(std::lround(op.rect.h / kStep)) * kStep);
    if (const Sized* e = sized(op.name, w, h, op.flip)) {
      SDL_Texture* t = e->texture;
      SDL_Rect dst{static_cast<int>(std::lround(op.rect.x + (op.rect.w - static_cast<float>(w)) / 2)) + e->part.x,
                   static_cast<int>(std::lround(op.rect.y + (op.rect.h - static_cast<float>(h)) / 2)) + e->part.y, e->part.w,
                   e->part.h};
      SDL_SetTextureColorMod(t, op.mod.r, op.mod.g, op.mod.b);
      SDL_SetTextureAlphaMod(t, op.mod.a);
      SDL_SetTextureBlendMode(t, op.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      SDL_RenderCopy(renderer_, t, nullptr, &dst);
      return;
    }
  }
  SDL_Texture* t = texture(op.name, std::max(op.rect.w, op.rect.h));
  if (!t) return;
  SDL_SetTextureColorMod(t, op.mod.r, op.mod.g, op.mod.b);
  SDL_SetTextureAlphaMod(t, op.mod.a);
  SDL_SetTextureBlendMode(t, op.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderCopyExF(renderer_, t, nullptr, &op.rect, op.angle, nullptr, op.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

}  // namespace app
