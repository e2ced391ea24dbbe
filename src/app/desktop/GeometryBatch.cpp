/*
 * Turns flat shapes into triangles and holds them until flush() sends them to SDL. Rectangles and
 * polygons become fans and ellipses become wedges, all through triangle(), which drops fully
 * transparent ones. Submission order is kept, so later shapes cover earlier ones.
 */
#include "app/desktop/GeometryBatch.h"

#include <algorithm>
#include <cmath>

namespace app {

SDL_Color toSdl(const engine::Color& c) {
  // NaN and infinity become 0 before the clamp; 0.5 gives 127.5, which rounds to 128.
  auto ch = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

void GeometryBatch::triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) {
  if (color.a == 0) return;
  vertices_.push_back({a, color, {0, 0}});
  vertices_.push_back({b, color, {0, 0}});
  vertices_.push_back({c, color, {0, 0}});
}

void GeometryBatch::polygon(const SDL_FPoint* p, int count, SDL_Color color) {
  for (int i = 1; i + 1 < count; ++i) triangle(p[0], p[i], p[i + 1], color);
}

void GeometryBatch::rect(float x, float y, float w, float h, SDL_Color color) {
  if (w <= 0 || h <= 0) return;
  SDL_FPoint p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
  polygon(p, 4, color);
}

void GeometryBatch::ellipse(float x, float y, float w, float h, SDL_Color color, float from, float sweep) {
  if (w <= 0 || h <= 0 || sweep <= 0) return;
  sweep = std::min(sweep, 360.0f);
  // A wedge spans at most 10 degrees and there are at least three: a full ellipse takes 36, a
  // sweep of 45 takes 5 of 9 degrees.
  int steps = std::max(3, static_cast<int>(std::ceil(sweep / 10.0f)));
  SDL_FPoint c{x + w / 2, y + h / 2};
  auto at = [&](float deg) {
    float r = deg * engine::kDeg2Rad;
    // Sine on x and minus cosine on y put 0 at the top; y grows downward, so angles run clockwise.
    return SDL_FPoint{c.x + std::sin(r) * w / 2, c.y - std::cos(r) * h / 2};
  };
  SDL_FPoint prev = at(from);
  for (int i = 1; i <= steps; ++i) {
    SDL_FPoint next = at(from + sweep * static_cast<float>(i) / static_cast<float>(steps));
    triangle(c, prev, next, color);
    prev = next;
  }
}

void GeometryBatch::flush(SDL_Renderer* renderer) {
  // Runs of opaque triangles go without blending: the software renderer fills them much faster.
  size_t n = vertices_.size() / 3 * 3, start = 0;
  // Only a triangle's first corner is tested, so its three corners must agree on being opaque.
  // Triangles with alphas 255, 255, 128, 255 take three calls.
  auto opaque = [&](size_t tri) { return vertices_[tri].color.a == 255; };
  while (start < n) {
    bool op = opaque(start);
    size_t end = start + 3;
    while (end < n && opaque(end) == op) end += 3;
    SDL_SetRenderDrawBlendMode(renderer, op ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, nullptr, vertices_.data() + start, static_cast<int>(end - start), nullptr, 0);
    start = end;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  vertices_.clear();
}

}  // namespace app
