#pragma once
// The 3-D stage through the game camera: shapes (ground and maps, grid cells, unit models posed by
// their animators with outline and tier badge, projectiles, keys), line renderers, playing particle
// systems as short bursts of sparks, and UI placed in the world (health bars, floating texts),
// turned to face the camera. Every thing is one item with a depth; items are drawn far to near
// (painter's order) after the ground and the flat things lying on it. Faces are clipped to the
// near plane and to a guard band around the screen, so nothing behind the camera is drawn.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/CameraView.h"
#include "app/desktop/DrawList.h"

namespace engine {
class ShapeRenderer;
class LineRenderer;
class ParticleSystem;
class RectTransform;
class Animator;
class Transform;
class GameObject;
}  // namespace engine

namespace app {

struct SceneContents;
class TextCache;
class PictureCache;

class SceneRenderer {
 public:
  // With a picture cache that holds the art, units, projectiles and props are drawn as pictures
  // (see SceneFigures.cpp); without one, or for names without a picture, as shapes.
  void draw(SDL_Renderer* renderer, TextCache& texts, const CameraView& view, const SceneContents& contents, GeometryBatch& out,
            PictureCache* pictures = nullptr);
  // The unit held by the pointer, drawn over the HUD (the bin it may be dropped on lies there):
  // after the UI, from the same frame's ops.
  void drawHeld(SDL_Renderer* renderer, TextCache& texts, GeometryBatch& out, PictureCache* pictures = nullptr);
  size_t itemCount() const { return items_.size(); }
  // The units drawn as pictures in the last frame: each unit's root and its picture's rectangle.
  struct DrawnFigure {
    const engine::Transform* unit;
    SDL_FRect rect;
  };
  const std::vector<DrawnFigure>& figures() const { return figures_; }
  void setSky(engine::Color sky) { sky_ = sky; }  // the hills on the horizon fade into it

 private:
  enum Pass { kGround = 0, kOnGround = 1, kStanding = 2, kHeld = 3 };
  struct Item {
    float depth;
    int pass;
    uint32_t order;
    size_t begin, end;  // op range in list_
  };

  void addShape(const engine::ShapeRenderer& shape);
  void addLine(const engine::LineRenderer& line);
  void addParticles(const engine::ParticleSystem& particles);
  void addWorldUi(const engine::RectTransform& root);
  void addBadge(engine::Vec3 world, float worldSize, SDL_Color back, const std::string& label, float depth);
  // Pictures in place of shapes: a unit's figure (true when drawn), a projectile or a prop.
  bool addFigure(const engine::ShapeRenderer& shape, const engine::Animator* anim);
  bool addProp(const engine::ShapeRenderer& shape);
  // A unit drawn as a shape: its health bar and coin texts move to just above the shape's top
  // (the highest on screen of the top face's corners).
  void barAboveShape(const engine::GameObject& body, engine::Vec3 topCentre, const engine::Vec3 (&topCorners)[4], float scale);
  // A part of a unit drawn as a picture (a reaching arm): a round part is a disc, a long one shows
  // only while it is stretched out beyond the figure. True when handled (drawn or left out).
  bool addLimb(const engine::ShapeRenderer& shape);
  // A flat ellipse lying on the ground around `centre`.
  void groundEllipse(engine::Vec3 centre, float rx, float rz, SDL_Color color);
  // Scenery pictures round the field (centre `c`, `depth` long) of a map with this ground colour.
  void addScenery(engine::Vec3 c, float depth, engine::Color ground, uint32_t seed);
  void addGround(const engine::ShapeRenderer& shape);
  // A world polygon, clipped and projected into list_.
  void face(const engine::Vec3* world, int count, SDL_Color color);
  void push(size_t begin, float depth, int pass);

  CameraView view_;
  DrawList list_;
  std::vector<Item> items_;
  PictureCache* pictures_ = nullptr;
  // Per unit drawn as a figure: how far its world UI (health bar, coin texts) moves so that the
  // bar sits just above the picture's head.
  std::map<const engine::Transform*, engine::Vec3> uiShift_;
  std::vector<DrawnFigure> figures_;
  std::optional<engine::Color> ground_;  // the colour of the ground drawn this frame
  engine::Color sky_{0.45f, 0.7f, 0.95f, 1};
};

}  // namespace app
