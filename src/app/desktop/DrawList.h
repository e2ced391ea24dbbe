#pragma once
// A recorded sequence of flat-coloured geometry, texts and pictures in screen pixels, played back in order
// or in ranges (the scene plays its depth-sorted items' ranges). Consecutive geometry, also of
// different ranges, goes to the renderer in one SDL_RenderGeometry call.
#include <SDL.h>

#include <string>
#include <vector>

#include "app/desktop/GeometryBatch.h"
#include "app/desktop/PictureCache.h"
#include "engine/ui/Graphic.h"

namespace app {

class TextCache;

struct TextOp {
  std::string text;
  float pixels = 0;  // font height in screen pixels
  bool bold = false;
  SDL_FRect rect{};  // laid out inside, centred vertically
  engine::Text::Align align = engine::Text::Align::Center;
  SDL_Color color{255, 255, 255, 255};
  bool wrap = true;  // break lines wider than the rectangle
  SDL_Color outline{0, 0, 0, 0};  // a shadow under the glyphs when its alpha is above 0
};

class DrawList {
 public:
  void triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color);
  void polygon(const SDL_FPoint* points, int count, SDL_Color color);
  void rect(float x, float y, float w, float h, SDL_Color color);
  void ellipse(float x, float y, float w, float h, SDL_Color color, float from = 0, float sweep = 360);
  void text(TextOp op);
  void picture(PictureOp op);

  // The pictures recorders may ask for (null: none; recorders then draw shapes).
  void usePictures(PictureCache* pictures) { pictures_cache_ = pictures; }
  // The output's size: filled rows are cut to it, so rows across the whole screen merge.
  void setScreen(float w, float h) { screenW_ = w, screenH_ = h; }
  PictureCache* pictures() const { return pictures_cache_; }

  size_t size() const { return ops_.size(); }
  // Starts a range: what is recorded next is not merged into the ops before. Returns its start.
  size_t mark() {
    sealed_ = true;
    return ops_.size();
  }
  void clear();

  // Plays ops [begin, end) into the pending geometry of `out`; texts and pictures flush it first.
  // Without a picture cache pictures are left out.
  void play(SDL_Renderer* renderer, TextCache& texts, size_t begin, size_t end, GeometryBatch& out,
            PictureCache* pictures = nullptr) const;
  void playAll(SDL_Renderer* renderer, TextCache& texts, GeometryBatch& out, PictureCache* pictures = nullptr) const {
    play(renderer, texts, 0, size(), out, pictures);
  }

 private:
  // Polygons covering more than this many pixels are filled as rows of rectangles: the software
  // renderer fills rectangles far faster than it rasterises large triangles.
  static constexpr float kSpanArea = 100;

  enum class Kind : unsigned char { Geometry, Text, Picture, Spans };
  struct Op {
    Kind kind;
    size_t begin, end;  // vertex range, or the index of the text or picture op
  };
  void extend(size_t before);
  void drawText(SDL_Renderer* renderer, TextCache& texts, const TextOp& op) const;

  GeometryBatch geometry_;
  std::vector<TextOp> texts_;
  std::vector<PictureOp> pictures_;
  struct SpanFill {
    SDL_Color color;
    size_t begin, end;  // range in spans_
  };
  std::vector<SpanFill> fills_;
  std::vector<SDL_FRect> spans_;
  std::vector<float> rowLo_, rowHi_;  // a polygon's extent per row, while it is cut into rows
  bool spans(const SDL_FPoint* points, int count, SDL_Color color);
  PictureCache* pictures_cache_ = nullptr;
  float screenW_ = 16384, screenH_ = 16384;
  std::vector<Op> ops_;
  bool sealed_ = false;
};

}  // namespace app
