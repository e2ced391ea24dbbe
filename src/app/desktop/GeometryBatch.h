#pragma once
// Flat-coloured triangles collected for one SDL_RenderGeometry call. Drawing in order is kept:
// whoever draws something else in between (a text texture) flushes the batch first.
#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"

namespace app {

SDL_Color toSdl(const engine::Color& c);

class GeometryBatch {
 public:
  void triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color);
  // A convex polygon as a fan from its first point; fewer than 3 points draw nothing.
  void polygon(const SDL_FPoint* points, int count, SDL_Color color);
  void rect(float x, float y, float w, float h, SDL_Color color);
  // A filled ellipse inside the rectangle, or the part from angle `from` clockwise over `sweep`
  // degrees (0 at the top), as the radial fill of an image shows.
  void ellipse(float x, float y, float w, float h, SDL_Color color, float from = 0, float sweep = 360);
  void append(const SDL_Vertex* vertices, size_t count) { vertices_.insert(vertices_.end(), vertices, vertices + count); }
  // Draws what was collected and empties the batch.
  void flush(SDL_Renderer* renderer);
  void clear() { vertices_.clear(); }
  const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
  bool empty() const { return vertices_.empty(); }
  size_t vertexCount() const { return vertices_.size(); }

 private:
  std::vector<SDL_Vertex> vertices_;
};

}  // namespace app
