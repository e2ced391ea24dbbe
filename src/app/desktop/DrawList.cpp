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

bool DrawList::spans(const SDL_FPoint* p, int count, SDL_Color color) {
  if (count < 3 || color.a == 0) return count >= 3;
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (int i = 1; i < count; ++i) {
    x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
    y0 = std::min(y0, p[i].y), y1 = std::max(y1, p[i].y);
  }
  if (!((x1 - x0) * (y1 - y0) > kSpanArea) || !std::isfinite(x0 + x1 + y0 + y1)) return false;
  // Every pixel row whose centre lies inside gets the row's extent of the (convex) polygon; rows
  // of equal extent become one rectangle.
  struct Edge {
    float y0, y1, x0, slope;
  };
  Edge edges[64];
  int n = 0;
  for (int i = 0; i < count && n < 64; ++i) {
    SDL_FPoint a = p[i], b = p[(i + 1) % count];
    if (a.y == b.y) continue;
    if (a.y > b.y) std::swap(a, b);
    edges[n++] = {a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
  }
  size_t first = spans_.size();
  // Rows as whole numbers, within the screen (far outside it they would not fit an int).
  auto rowAt = [&](float y) { return static_cast<int>(std::clamp(y, -2.0f, screenH_ + 1)); };
  int rowBegin = std::max(rowAt(std::ceil(y0 - 0.5f)), 0), rowEnd = std::min(rowAt(std::floor(y1 - 0.5f)), static_cast<int>(screenH_) - 1);
  if (rowEnd < rowBegin) return true;
  // Each edge marks the rows it crosses (a row's centre in [y0, y1)), so the work grows with the
  // rows and the edges, not with their product.
  rowLo_.assign(static_cast<size_t>(rowEnd - rowBegin + 1), 1e30f);
  rowHi_.assign(rowLo_.size(), -1e30f);
  for (int i = 0; i < n; ++i) {
    const Edge& e = edges[i];
    int from = std::max(rowBegin, rowAt(std::ceil(e.y0 - 0.5f)) - 1), to = std::min(rowEnd, rowAt(std::ceil(e.y1 - 0.5f)));
    for (int row = from; row <= to; ++row) {
      float y = static_cast<float>(row) + 0.5f;
      if (y < e.y0 || y >= e.y1) continue;
      float x = e.x0 + e.slope * (y - e.y0);
      size_t k = static_cast<size_t>(row - rowBegin);
      rowLo_[k] = std::min(rowLo_[k], x), rowHi_[k] = std::max(rowHi_[k], x);
    }
  }
  for (int row = rowBegin; row <= rowEnd; ++row) {
    float lo = rowLo_[static_cast<size_t>(row - rowBegin)], hi = rowHi_[static_cast<size_t>(row - rowBegin)];
    if (!(hi > lo)) continue;
    float l = std::clamp(std::floor(lo + 0.5f), 0.0f, screenW_), r = std::clamp(std::floor(hi + 0.5f), 0.0f, screenW_);
    if (r <= l) continue;
    if (spans_.size() > first) {
      SDL_FRect& last = spans_.back();
      if (last.x == l && last.w == r - l && last.y + last.h == static_cast<float>(row)) {
        last.h += 1;
        continue;
      }
    }
    spans_.push_back({l, static_cast<float>(row), r - l, 1});
  }
  if (spans_.size() > first) {
    fills_.push_back({color, first, spans_.size()});
    ops_.push_back({Kind::Spans, fills_.size() - 1, fills_.size()});
    sealed_ = false;
  }
  return true;
}

void DrawList::polygon(const SDL_FPoint* points, int count, SDL_Color color) {
  if (spans(points, count, color)) return;
  size_t n = geometry_.vertexCount();
  geometry_.polygon(points, count, color);
  extend(n);
}

void DrawList::rect(float x, float y, float w, float h, SDL_Color color) {
  // A rectangle is one fill, at whole pixels: the cheapest thing the software renderer draws.
  if (color.a == 0 || !(w > 0) || !(h > 0) || !std::isfinite(x + y + w + h)) return;
  float l = std::clamp(std::round(x), 0.0f, screenW_), r = std::clamp(std::round(x + w), 0.0f, screenW_);
  float t = std::clamp(std::round(y), 0.0f, screenH_), b = std::clamp(std::round(y + h), 0.0f, screenH_);
  if (r <= l || b <= t) return;
  spans_.push_back({l, t, r - l, b - t});
  fills_.push_back({color, spans_.size() - 1, spans_.size()});
  ops_.push_back({Kind::Spans, fills_.size() - 1, fills_.size()});
  sealed_ = false;
}

void DrawList::ellipse(float x, float y, float w, float h, SDL_Color color, float from, float sweep) {
  if (sweep >= 360 && w * h > kSpanArea) {
    constexpr int kSteps = 24;
    SDL_FPoint pts[kSteps];
    for (int i = 0; i < kSteps; ++i) {
      float a = 2 * engine::kPi * static_cast<float>(i) / kSteps;
      pts[i] = {x + w / 2 + std::cos(a) * w / 2, y + h / 2 + std::sin(a) * h / 2};
    }
    if (spans(pts, kSteps, color)) return;
  }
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
  fills_.clear();
  spans_.clear();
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
      case Kind::Spans: {
        out.flush(renderer);
        const SpanFill& f = fills_[op.begin];
        if (pictures) {
          pictures->solids().fill(f.color, spans_.data() + f.begin, static_cast<int>(f.end - f.begin));
          break;
        }
        SDL_SetRenderDrawBlendMode(renderer, f.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, f.color.r, f.color.g, f.color.b, f.color.a);
        SDL_RenderFillRectsF(renderer, spans_.data() + f.begin, static_cast<int>(f.end - f.begin));
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        break;
      }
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
  const TextCache::Entry* e = texts.get(op.text, px, op.bold, wrap, align, op.color);
  if (!e) return;
  // Within half a pixel of the texture's own size (as every size is but those past the clamps) it
  // is drawn unscaled: the software renderer copies that on its fast path, scaled ones on a slow
  // one, and half a pixel of font size does not show.
  if (std::fabs(k - 1) < 0.04f || std::fabs(op.pixels - static_cast<float>(px)) <= 0.5f) k = 1;
  float w = static_cast<float>(e->w) * k, h = static_cast<float>(e->h) * k;
  float x = op.rect.x + (op.rect.w - w) / 2;
  if (op.align == engine::Text::Align::Left) x = op.rect.x;
  if (op.align == engine::Text::Align::Right) x = op.rect.x + op.rect.w - w;
  SDL_FRect dst{x, op.rect.y + (op.rect.h - h) / 2, w, h};
  if (k == 1) dst = {std::round(dst.x), std::round(dst.y), w, h};
  if (op.outline.a > 0) {
    // A shadow down and to the right, the same glyphs in the shadow's colour.
    if (const TextCache::Entry* sh = texts.get(op.text, px, op.bold, wrap, align, op.outline)) {
      float d = std::max(1.0f, std::round(op.pixels / 14.0f));
      SDL_FRect rim{dst.x + d, dst.y + d, dst.w, dst.h};
      SDL_SetTextureAlphaMod(sh->texture, op.outline.a);
      SDL_RenderCopyF(renderer, sh->texture, nullptr, &rim);
    }
  }
  SDL_SetTextureAlphaMod(e->texture, op.color.a);
  SDL_RenderCopyF(renderer, e->texture, nullptr, &dst);
}

}  // namespace app
