#include "app/desktop/DrawList.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/TextCache.h"

namespace app {

void DrawList::extend(size_t before) {
  size_t after = geometry_.vertexCount();
  if (after == before) return;
  if (!sealed_ && !ops_.empty() && ops_.back().kind == Kind::Geometry && ops_.back().end == before)
    ops_.back().end = after;
  else
    ops_.push_back({Kind::Geometry, before, after});
  sealed_ = false;
}

void DrawList::triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) {
  size_t n = geometry_.vertexCount();
  geometry_.triangle(a, b, c, color);
  extend(n);
}

void DrawList::polygon(const SDL_FPoint* points, int count, SDL_Color color) {
  size_t n = geometry_.vertexCount();
  geometry_.polygon(points, count, color);
  extend(n);
}

void DrawList::rect(float x, float y, float w, float h, SDL_Color color) {
  size_t n = geometry_.vertexCount();
  geometry_.rect(x, y, w, h, color);
  extend(n);
}

void DrawList::ellipse(float x, float y, float w, float h, SDL_Color color, float from, float sweep) {
  size_t n = geometry_.vertexCount();
  geometry_.ellipse(x, y, w, h, color, from, sweep);
  extend(n);
}

void DrawList::text(TextOp op) {
  if (op.text.empty() || op.color.a == 0 || !(op.pixels >= 2.0f)) return;
  texts_.push_back(std::move(op));
  ops_.push_back({Kind::Text, texts_.size() - 1, texts_.size()});
  sealed_ = false;
}

void DrawList::picture(PictureOp op) {
  if (op.name.empty() || op.mod.a == 0 || !(op.rect.w > 0.5f) || !(op.rect.h > 0.5f)) return;
  pictures_.push_back(std::move(op));
  ops_.push_back({Kind::Picture, pictures_.size() - 1, pictures_.size()});
  sealed_ = false;
}

void DrawList::clear() {
  geometry_.clear();
  texts_.clear();
  pictures_.clear();
  ops_.clear();
  sealed_ = false;
}

void DrawList::play(SDL_Renderer* renderer, TextCache& texts, size_t begin, size_t end, GeometryBatch& out,
                    PictureCache* pictures) const {
  const auto& v = geometry_.vertices();
  for (size_t i = begin; i < end && i < ops_.size(); ++i) {
    const Op& op = ops_[i];
    switch (op.kind) {
      case Kind::Text:
        out.flush(renderer);
        drawText(renderer, texts, texts_[op.begin]);
        break;
      case Kind::Picture:
        if (pictures) {
          out.flush(renderer);
          pictures->draw(pictures_[op.begin]);
        }
        break;
      case Kind::Geometry: out.append(v.data() + op.begin, op.end - op.begin); break;
    }
  }
}

void DrawList::drawText(SDL_Renderer* renderer, TextCache& texts, const TextOp& op) const {
  int px = std::clamp(static_cast<int>(std::lround(op.pixels)), TextCache::kMinPixels, TextCache::kMaxPixels);
  // The texture is drawn at whole pixels and scaled to the exact size, so animations stay smooth.
  float k = op.pixels / static_cast<float>(px);
  int align = op.align == engine::Text::Align::Left ? 0 : op.align == engine::Text::Align::Right ? 2 : 1;
  int wrap = op.wrap ? std::max(1, static_cast<int>(op.rect.w / k)) : 0;
  const TextCache::Entry* e = texts.get(op.text, px, op.bold, wrap, align);
  if (!e) return;
  float w = static_cast<float>(e->w) * k, h = static_cast<float>(e->h) * k;
  float x = op.rect.x + (op.rect.w - w) / 2;
  if (op.align == engine::Text::Align::Left) x = op.rect.x;
  if (op.align == engine::Text::Align::Right) x = op.rect.x + op.rect.w - w;
  SDL_FRect dst{x, op.rect.y + (op.rect.h - h) / 2, w, h};
  if (op.outline.a > 0) {
    float d = std::max(1.0f, op.pixels / 18.0f);
    SDL_SetTextureColorMod(e->texture, op.outline.r, op.outline.g, op.outline.b);
    SDL_SetTextureAlphaMod(e->texture, op.outline.a);
    for (SDL_FPoint o : {SDL_FPoint{-d, 0}, SDL_FPoint{d, 0}, SDL_FPoint{0, -d}, SDL_FPoint{0, d}}) {
      SDL_FRect rim{dst.x + o.x, dst.y + o.y, dst.w, dst.h};
      SDL_RenderCopyF(renderer, e->texture, nullptr, &rim);
    }
  }
  SDL_SetTextureColorMod(e->texture, op.color.r, op.color.g, op.color.b);
  SDL_SetTextureAlphaMod(e->texture, op.color.a);
  SDL_RenderCopyF(renderer, e->texture, nullptr, &dst);
}

}  // namespace app
