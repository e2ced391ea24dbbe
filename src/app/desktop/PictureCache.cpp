#include "app/desktop/PictureCache.h"

#include <algorithm>

#include "app/desktop/ArtLibrary.h"

namespace app {

PictureCache::PictureCache(SDL_Renderer* renderer, ArtLibrary* library) : renderer_(renderer), library_(library) {}

PictureCache::~PictureCache() {
  for (auto& [key, t] : textures_)
    if (t) SDL_DestroyTexture(t);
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
  SDL_Texture* t = texture(op.name, std::max(op.rect.w, op.rect.h));
  if (!t) return;
  SDL_SetTextureColorMod(t, op.mod.r, op.mod.g, op.mod.b);
  SDL_SetTextureAlphaMod(t, op.mod.a);
  SDL_SetTextureBlendMode(t, op.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderCopyExF(renderer_, t, nullptr, &op.rect, op.angle, nullptr, op.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

}  // namespace app
