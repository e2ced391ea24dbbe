#pragma once
// Draws a tree of UI objects from their components alone: every active object's Image (colour,
// fill type and amount, a round sprite as an ellipse) and Text (string, size, colour, alignment,
// bold), children after their parent in sibling order. Layout follows the engine's rules
// (anchors, pivots, size deltas, local scales about the pivot), so popups and their scale
// animations need no drawing code of their own. The same walk serves the screen canvases and
// UI placed in the world (health bars, floating texts), through a linear map to pixels.
#include "app/desktop/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace app {

// Root units (y up) to screen pixels (y down): x' = ox + x * kx, y' = oy - y * ky.
struct ScreenMap {
  float ox = 0, oy = 0, kx = 1, ky = 1;
  SDL_FRect toScreen(const engine::Rect& r) const { return {ox + r.x * kx, oy - (r.y + r.h) * ky, r.w * kx, r.h * ky}; }
};

// A turn of the layout in root units, p' = M p + t with M a rotation: what the rotations of the
// ancestors do to where an object is drawn.
struct UiTurn {
  float cs = 1, sn = 0, tx = 0, ty = 0;
  engine::Vec2 apply(engine::Vec2 p) const { return {cs * p.x - sn * p.y + tx, sn * p.x + cs * p.y + ty}; }
  // This turn after a turn by `degrees` (counter-clockwise) about `pivot`.
  UiTurn then(float degrees, engine::Vec2 pivot) const;
};

class UiDrawer {
  static inline int greyDepth_ = 0;  // buttons that are not interactable around the object drawn

 public:
  // `rect` is the object's rectangle in its layout space, `space` maps that space to root units.
  // With ownScale false the object's own local scale is left out (it is already in the map).
  // Rotations about Z (degrees, counter-clockwise) turn images about their pivot and carry the
  // children round that pivot (a wheel turns its segments); they add up down the tree. Rectangles
  // stay upright: a turned child moves, and its pictures and shapes turn, its texts stay level.
  static void drawTree(const engine::GameObject* obj, const engine::Rect& rect, const engine::UiSpace& space,
                       const ScreenMap& map, DrawList& out, bool ownScale = true, float parentAngle = 0,
                       engine::Color backdrop = {0, 0, 0, 0}, const UiTurn& turn = {});
  // Sprite names map to shapes: "circle"/"round" an ellipse, "arrow" an arrow pointing along +x,
  // "hand" a pointer aimed at the upper left, "pill" a rectangle with fully rounded ends; anything
  // else fills the rectangle.
  static void drawImage(const engine::Image& image, const SDL_FRect& r, SDL_FPoint pivot, float angle, bool pressed, DrawList& out);
  // An image whose sprite names a picture of the art table ("coin", "animal_e3", ...): the picture,
  // fitted and tinted by the image's colour. False when there is no such picture.
  static bool drawPicture(const engine::Image& image, const SDL_FRect& r, float angle, bool pressed, DrawList& out);
  // Texts keep at least 4.5:1 contrast: on a known opaque backdrop (the nearest opaque plain image
  // behind them) a text that would not is drawn near-black or white instead; over the scene
  // (backdrop alpha 0) it gets a rim of the opposite lightness.
  static void drawText(const engine::Text& text, const SDL_FRect& r, float pixelsPerUnit, DrawList& out,
                       engine::Color backdrop = {0, 0, 0, 0});
  // A coin text earned on a hit ("money..."): drawn with a coin instead of its "$".
  static bool moneyText(const engine::Text& text);
  static bool tierBadge(const engine::Text& text, const SDL_FRect& r, float pixelsPerUnit, DrawList& out);
  // The table picture an image shows: its sprite, or coin/gem for plain discs named as those icons.
  static std::string pictureOf(const engine::Image& image);
  static void rewardIcon(const engine::Text& text, const SDL_FRect& r, float pixelsPerUnit, DrawList& out);
  static float luminance(const engine::Color& c);
  // Colours inside a button that is not interactable are drawn grey.
  static engine::Color shown(const engine::Color& c);  // relative luminance, 0..1
  static float contrast(const engine::Color& a, const engine::Color& b);  // 1..21
  static engine::Color readableOn(const engine::Color& text, const engine::Color& backdrop);
};

}  // namespace app
