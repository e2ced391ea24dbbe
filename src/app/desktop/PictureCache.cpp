/*
 * Draws named pictures through two caches of textures. The usual path rounds the wanted size,
 * angle and alpha to coarse steps, builds a copy with all of that baked in on the CPU, and
 * afterwards only blits it. Large pictures, and those for which no copy could be made, go through
 * a second path that lets SDL scale, turn and tint a texture of a whole library level. The baked
 * copies age out through endFrame(); the level textures stay until destruction.
 */
#include "app/desktop/PictureCache.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/ArtLibrary.h"

namespace app {

PictureCache::PictureCache(SDL_Renderer* renderer, ArtLibrary* library) : renderer_(renderer), library_(library), solids_(renderer) {}

PictureCache::~PictureCache() {
  for (auto& [key, t] : textures_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [key, e] : sized_)
    if (e.texture) SDL_DestroyTexture(e.texture);
}

void PictureCache::endFrame() {
  ++frame_;
  solids_.endFrame();
  for (auto it = sized_.begin(); it != sized_.end();) {
    // The counter has already moved on, so a copy last drawn in frame 10 goes when frame_ reaches
    // 131. Entries without a texture expire as well, after which the picture is tried again.
    if (frame_ - it->second.lastUsed > kMaxIdleFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = sized_.erase(it);
    } else {
      ++it;
    }
  }
}

namespace {

// `src` turned clockwise by `degrees` about its centre, into its bounding box, sampled between
// pixels (weighted by alpha, so the edges do not darken).
SDL_Surface* turned(const SDL_Surface* src, float degrees) {
  float a = degrees * 3.14159265f / 180.0f, cs = std::cos(a), sn = std::sin(a);
  float sw = static_cast<float>(src->w), sh = static_cast<float>(src->h);
  // The small subtraction absorbs rounding noise in the sine and cosine: 64 x 32 turned by 90
  // degrees stays 32 x 64 instead of gaining a pixel.
  int w = static_cast<int>(std::ceil(std::fabs(sw * cs) + std::fabs(sh * sn) - 1e-3f));
  int h = static_cast<int>(std::ceil(std::fabs(sw * sn) + std::fabs(sh * cs) - 1e-3f));
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!dst) return nullptr;
  auto at = [&](int x, int y) -> Uint32 {
    // Outside the source counts as transparent, which gives the turned edges their soft fade.
    if (x < 0 || y < 0 || x >= src->w || y >= src->h) return 0;
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch)[x];
  };
  for (int y = 0; y < dst->h; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
    float dy = static_cast<float>(y) + 0.5f - static_cast<float>(dst->h) / 2;
    for (int x = 0; x < dst->w; ++x) {
      float dx = static_cast<float>(x) + 0.5f - static_cast<float>(dst->w) / 2;
      // Goes backwards, from each target pixel's centre to the source point it shows, so the
      // result has no holes. The halves convert between pixel centres and pixel indices.
      float sx = dx * cs + dy * sn + sw / 2 - 0.5f, sy = -dx * sn + dy * cs + sh / 2 - 0.5f;
      int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
      float sum[4] = {0, 0, 0, 0};  // alpha, then red, green and blue times alpha
      const Uint32 px[4] = {at(x0, y0), at(x0 + 1, y0), at(x0, y0 + 1), at(x0 + 1, y0 + 1)};
      const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
      for (int k = 0; k < 4; ++k) {
        float pa = static_cast<float>(px[k] >> 24) * wt[k];
        sum[0] += pa;
        sum[1] += static_cast<float>((px[k] >> 16) & 255) * pa;
        sum[2] += static_cast<float>((px[k] >> 8) & 255) * pa;
        sum[3] += static_cast<float>(px[k] & 255) * pa;
      }
      // Such an alpha would round to 0, and leaving here also keeps the divisions below away from
      // zero. Dividing by the summed alpha restores the colour: opaque red half over an empty
      // pixel gives alpha 128 and red still 255.
      if (sum[0] < 0.5f) {
        out[x] = 0;
        continue;
      }
      auto ch = [&](float v) { return static_cast<Uint32>(std::clamp(std::lround(v), 0L, 255L)); };
      out[x] = ch(sum[0]) << 24 | ch(sum[1] / sum[0]) << 16 | ch(sum[2] / sum[0]) << 8 | ch(sum[3] / sum[0]);
    }
  }
  return dst;
}

// Multiplies every pixel's colour and alpha by `mod` (as the renderer's colour and alpha factors
// would), after adding its colour again at `flash` strength (as a copy added on top would).
void tint(SDL_Surface* s, SDL_Color mod, Uint8 flash) {
  if (mod.r == 255 && mod.g == 255 && mod.b == 255 && mod.a == 255 && flash == 0) return;
  const unsigned k = flash;
  auto ch = [&](Uint32 c, unsigned m) {
    // A channel of 100 with flash 128 rises to 150, and a factor of 128 then brings it to 75.
    // Black stays black whatever the flash.
    c = std::min(255u, c + (c * k + 127) / 255);
    return (c * m + 127) / 255;
  };
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      Uint32 p = row[x], a = p >> 24;
      if (a == 0) continue;
      row[x] = ((a * mod.a + 127) / 255) << 24 | ch((p >> 16) & 255, mod.r) << 16 | ch((p >> 8) & 255, mod.g) << 8 | ch(p & 255, mod.b);
    }
  }
}

}  // namespace

// Packs each field into its own bits: flip in bit 0, turn in 1 to 8, flash in 9 to 16, then four
// colour bytes up to bit 48. A field added to Look needs bits here, or different looks would share
// one copy. The turn must stay below 256; draw() passes 0 to 71.
uint64_t PictureCache::Look::key() const {
  return static_cast<uint64_t>(flip) | static_cast<uint64_t>(turn & 0xff) << 1 | static_cast<uint64_t>(flash) << 9 |
         static_cast<uint64_t>(mod.r) << 17 | static_cast<uint64_t>(mod.g) << 25 | static_cast<uint64_t>(mod.b) << 33 |
         static_cast<uint64_t>(mod.a) << 41;
}

// Finds or builds the copy, baking in the order scale, mirror, tint, turn, so the angle applies to
// the mirrored picture. The result points into the map and holds until endFrame() erases the
// entry.
const PictureCache::Sized* PictureCache::sized(const std::string& name, int w, int h, const Look& look) {
  auto key = std::make_tuple(name, w, h, look.key());
  if (auto it = sized_.find(key); it != sized_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture ? &it->second : nullptr;
  }
  Sized e;
  e.lastUsed = frame_;
  const ArtLibrary::Picture* p = library().picture(name);
  if (p && !p->levels.empty()) {
    // With level widths and heights of 256, 128 and 64 and a target of 100 x 100, this stops at
    // 128. A target larger than level 0 enlarges level 0.
    size_t level = 0;
    while (level + 1 < p->levels.size() && p->levels[level + 1]->w >= w && p->levels[level + 1]->h >= h) ++level;
    SDL_Surface* src = p->levels[level];
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // Both calls return 0 on success, so the second scaler runs only when the linear one fails.
    if (dst && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) != 0 && SDL_BlitScaled(src, nullptr, dst, nullptr) != 0) {
      SDL_FreeSurface(dst);
      dst = nullptr;
    }
    if (dst && look.flip)
      for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        std::reverse(row, row + w);
      }
    if (dst) tint(dst, look.mod, look.flash);
    if (dst && look.turn != 0) {
      SDL_Surface* t = turned(dst, static_cast<float>(look.turn) * kTurnStep);
      SDL_FreeSurface(dst);
      dst = t;
    }
    if (dst) {
      // Cut to its non-transparent part: the renderer blends every pixel it copies, and the
      // pictures' margins are empty.
      e.boxW = dst->w;
      e.boxH = dst->h;
      // The box starts inside out; if no pixel has alpha, x1 stays -1 and no texture is made.
      int x0 = dst->w, y0 = dst->h, x1 = -1, y1 = -1;
      for (int y = 0; y < dst->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + y * dst->pitch);
        for (int x = 0; x < dst->w; ++x)
          if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
      if (x1 >= x0) {
        e.part = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        if (SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, e.part.w, e.part.h, 32, SDL_PIXELFORMAT_ARGB8888)) {
          // Without this the blit would blend into the empty surface instead of copying the
          // pixels' alpha unchanged.
          SDL_SetSurfaceBlendMode(dst, SDL_BLENDMODE_NONE);
          SDL_BlitSurface(dst, &e.part, cut, nullptr);
          e.texture = SDL_CreateTextureFromSurface(renderer_, cut);
          if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
          SDL_FreeSurface(cut);
        }
      }
      SDL_FreeSurface(dst);
    }
  }
  // Stored even without a texture, so a missing picture is not searched for and built again on
  // each draw.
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
  // Written as negated comparisons so that a NaN size is rejected too.
  if (op.mod.a == 0 || !(op.rect.w > 0.5f) || !(op.rect.h > 0.5f)) return;
  if (op.rect.w <= 512 && op.rect.h <= 512 && std::isfinite(op.angle)) {
    // Drawn from a copy of the right size, turn and tint, at whole pixels (off by at most a
    // pixel, half a turning step and half an alpha step).
    int w = std::max(kStep, static_cast<int>(std::lround(op.rect.w / kStep)) * kStep);
    int h = std::max(kStep, static_cast<int>(std::lround(op.rect.h / kStep)) * kStep);
    constexpr int kTurns = static_cast<int>(360 / kTurnStep);
    Look look;
    look.flip = op.flip;
    // An angle of -10 gives -2 steps, which the next line wraps to 70, the same as 350 degrees.
    look.turn = static_cast<int>(std::lround(op.angle / kTurnStep)) % kTurns;
    if (look.turn < 0) look.turn += kTurns;
    look.mod = op.mod;
    // Alpha 100 becomes 96, 250 is capped at 255, and anything below 8 becomes 0 and is not drawn.
    if (op.mod.a < 255) look.mod.a = static_cast<Uint8>(std::min(255, (op.mod.a + kAlphaStep / 2) / kAlphaStep * kAlphaStep));
    look.flash = op.flash;
    if (look.mod.a == 0) return;
    if (const Sized* e = sized(op.name, w, h, look)) {
      float cx = op.rect.x + op.rect.w / 2, cy = op.rect.y + op.rect.h / 2;
      // The uncut box is centred on the target, then moved by the cut part's offset, so trimming
      // the margins does not shift the picture.
      SDL_Rect dst{static_cast<int>(std::lround(cx - static_cast<float>(e->boxW) / 2)) + e->part.x,
                   static_cast<int>(std::lround(cy - static_cast<float>(e->boxH) / 2)) + e->part.y, e->part.w, e->part.h};
      SDL_RenderCopy(renderer_, e->texture, nullptr, &dst);
      return;
    }
  }
  SDL_Texture* t = texture(op.name, std::max(op.rect.w, op.rect.h));
  if (!t) return;
  // The texture is shared by all draws of this level, so its factors are set afresh each time.
  SDL_SetTextureColorMod(t, op.mod.r, op.mod.g, op.mod.b);
  SDL_SetTextureAlphaMod(t, op.mod.a);
  SDL_RendererFlip flip = op.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
  SDL_RenderCopyExF(renderer_, t, nullptr, &op.rect, op.angle, nullptr, flip);
  if (op.flash > 0) {
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(op.flash * op.mod.a / 255));
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_ADD);
    SDL_RenderCopyExF(renderer_, t, nullptr, &op.rect, op.angle, nullptr, flip);
    // Put back because the next draw from this cached texture expects normal blending.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
}

}  // namespace app
