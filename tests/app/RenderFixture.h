#pragma once
// Pictures of the game rendered off screen with SDL's dummy video driver and the software
// renderer, and checks on regions and colours of them (never exact pixels).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "app/desktop/Screenshot.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace rendertest {

inline void useDummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

struct Picture {
  app::SurfacePtr surface;

  bool valid() const { return surface != nullptr; }
  int width() const { return surface->w; }
  int height() const { return surface->h; }
  SDL_Color at(int x, int y) const {
    x = std::clamp(x, 0, surface->w - 1);
    y = std::clamp(y, 0, surface->h - 1);
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    Uint32 v = reinterpret_cast<const Uint32*>(row)[x];
    SDL_Color c;
    SDL_GetRGBA(v, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }
  SDL_Color at(engine::Vec2 p) const { return at(static_cast<int>(p.x), static_cast<int>(p.y)); }
  // Share of the pixels inside the screen rectangle (shrunk by `inset` px each side) that pass.
  double share(const engine::Rect& r, const std::function<bool(SDL_Color)>& pass, int inset = 0) const {
    int x0 = std::max(0, static_cast<int>(r.x) + inset), y0 = std::max(0, static_cast<int>(r.y) + inset);
    int x1 = std::min(width(), static_cast<int>(r.x + r.w) - inset), y1 = std::min(height(), static_cast<int>(r.y + r.h) - inset);
    int total = 0, hits = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        ++total;
        hits += pass(at(x, y)) ? 1 : 0;
      }
    return total ? static_cast<double>(hits) / total : 0.0;
  }
};

inline Picture render(engine::Engine& e) { return {app::Screenshot::render(e)}; }

// The pixel is the colour under some shading in [lo, hi] (flat-shaded faces), within `tol` per channel.
inline bool looksLike(SDL_Color px, engine::Color c, float lo = 0.45f, float hi = 1.25f, int tol = 14) {
  float r = c.r * 255, g = c.g * 255, b = c.b * 255;
  float dot = px.r * r + px.g * g + px.b * b, norm = r * r + g * g + b * b;
  float k = norm > 0 ? std::clamp(dot / norm, lo, hi) : 1.0f;
  return std::fabs(px.r - r * k) <= tol && std::fabs(px.g - g * k) <= tol && std::fabs(px.b - b * k) <= tol;
}

inline bool near(SDL_Color px, SDL_Color want, int tol = 10) {
  return std::abs(px.r - want.r) <= tol && std::abs(px.g - want.g) <= tol && std::abs(px.b - want.b) <= tol;
}

inline ::testing::AssertionResult colourAt(const Picture& pic, engine::Vec2 p, engine::Color c) {
  SDL_Color px = pic.at(p);
  if (looksLike(px, c)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel at (" << p.x << ", " << p.y << ") is " << int(px.r) << "," << int(px.g) << ","
                                       << int(px.b) << ", not a shade of " << c.r * 255 << "," << c.g * 255 << "," << c.b * 255;
}

}  // namespace rendertest
