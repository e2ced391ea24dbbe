#pragma once
// The figure a unit is drawn as: a camera-facing picture standing on the unit's feet, as tall as
// its tier's scale makes it, posed by its animator (lifted while held, coming down after a drop),
// on a ring in its side's colour lying on the ground. `layout` is the one place that says where a
// figure is on the screen: the desktop renderer draws it there, the pointer picks allies by it
// (the front-most where figures overlap) and the automation's dump reports it, headless or not.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "units/ModelPose.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace engine
class Ally;
class Enemy;
class LevelModel;

namespace unit_figure {

inline constexpr float kHeight = 1.9f;  // world units at scale 1
inline constexpr float kRingX = 0.62f, kRingZ = 0.5f;  // the ring's half axes at scale 1

float height(::animal_type kind, float scale);
// The rotation of a camera at `eye` that puts the middle of a figure `height` tall standing at
// `feet` in the middle of its picture: figures stand up on the screen, so that middle lies half
// the height above the feet along the camera's own up, not straight up in the world.
engine::Quat lookingAtFigure(engine::Vec3 eye, engine::Vec3 feet, float height);
// The screen rectangle (pixels, y down) of a figure of `height` standing at `feet`, or nothing
// when the feet are behind the camera. `depth` receives the feet's distance in front of it.
std::optional<engine::Rect> screenRect(const engine::Camera& cam, engine::Vec3 feet, float height, float* depth = nullptr);

// The art table's picture of a unit: "human_e3", "enemy_animal_e1".
std::string pictureName(::animal_type kind, int tier, bool enemy);
// Width over height of a picture; the presentation sets where aspects come from (the art folder).
// Without a source, or for a name it does not know (<= 0), a picture is square.
void setAspectSource(std::function<float(const std::string& picture)> source);
float aspect(const std::string& picture);
// Where a picture's opaque figure lies in it, as shares of its width and height (x, y from the
// top-left, w, h); the presentation sets where boxes come from (the art table, which needs no
// picture decoded, so that a run with pictures lays figures out the same drawn or not). Without a
// source, or for a picture it does not know, the whole picture is the figure.
inline constexpr engine::Rect kWholePicture{0, 0, 1, 1};
void setFigureBoxSource(std::function<std::optional<engine::Rect>(const std::string& picture)> source);
engine::Rect figureBox(const std::string& picture);
// How tall a figure is drawn against its tier's height when its picture's box is known: pictures
// leave differing margins round their figures, so the box, not the square, is sized by the tier.
inline constexpr float kBoxedShare = 0.8f;
// The tiers' height factors of each kind (the unit templates' scales). Units taken from their
// pools stand at scale 1, colliders and all, so a figure drawn from its picture's box is grown
// by its tier's factor here; the battle itself is not touched.
void setTierScales(std::vector<float> animal, std::vector<float> human);
float tierScale(::animal_type kind, int tier);
// The growth a figure is drawn with, on the grid and in battle alike: its tier's factor, held down
// so that no figure of its list is wider than kCellWidth (a cell and a little of the gap to the
// next, so that it never reaches into the neighbour cells), while a higher tier still stands
// taller than the one below (and at most kTierStep taller, so that a list held down by one wide
// picture grows evenly after it). 1 without a picture box.
inline constexpr float kCellWidth = 1.9f, kTierStep = 1.08f;
float figureGrowth(::animal_type kind, int tier, bool enemy);
// How tall a unit's figure is drawn standing (body scale `scale`), the picture's box sized by its
// tier's growth; the stand-in shapes' height without the pictures' boxes.
float figureHeight(::animal_type kind, int tier, bool enemy, float scale);

// In battle, figures crowding one spot (melee units closing on the same foe) are drawn spread
// apart on the ground, where they can be kCrowdGapX apart across the screen or kCrowdGapZ along
// the ground away from the camera (a figure standing up on the screen hides more of the ground
// behind it than beside it), and at most kCrowdReach from where the unit really is: only the
// picture moves, the battle is not touched. Zero off battle.
inline constexpr float kCrowdGapX = 1.3f, kCrowdGapZ = 1.9f, kCrowdReach = 1.2f;
engine::Vec3 crowdSpread(const engine::Transform& unitRoot, const LevelModel* level);

struct Figure {
  engine::Rect rect;           // the figure as seen (the picture's opaque box), screen pixels (y down)
  engine::Rect picture;        // the whole picture as drawn, margins and all
  engine::Vec2 ringCentre;     // the ring on the ground, as a screen ellipse
  engine::Vec2 ringRadii;
  float depth = 0;             // drawing order: the smaller, the nearer (drawn over the others); the feet's spot
  // What the renderer needs besides.
  ModelPose::State state = ModelPose::State::Idle;
  ModelPose pose;
  float scale = 1;             // the body's height scale
  float angle = 0, alpha = 1;  // a fall turns and fades the picture
  bool flip = false;           // mirrored: the pictures look left
  float side = -1;             // +1 when leaning right is leaning forward
  float width = 0, tall = 0;   // world units
  engine::Vec3 feet, ground;   // where the picture stands (lifted or not) and the ring's centre
  float ppu = 0;               // pixels per world unit at the figure
  float lift = 0;              // how far above the ground the feet are
  bool contains(engine::Vec2 p) const;
};

// The figure of a unit body (the transform carrying the unit's shape, its animator below it) for
// the camera and the engine's screen; nothing when it is behind the camera.
std::optional<Figure> layout(const engine::Camera& cam, const engine::Transform& body, const engine::Animator* anim,
                             ::animal_type kind, bool enemy, float aspect, engine::Rect box = kWholePicture, float tierGrowth = 1);
// The figure of a unit as it is drawn now (no body: none).
std::optional<Figure> of(const Ally& ally);
std::optional<Figure> of(const Enemy& enemy);
// The ally's figure as the stand-in shapes fill it (its body's height, its picture's proportions),
// whatever pictures are installed: the automation aims its presses by it, so that a script moves
// the same units the same way with or without the art folder.
std::optional<Figure> standing(const Ally& ally);
// The living ally whose figure or ring holds the screen point, the one drawn in front; null if none.
// By `standing` figures instead when asked (where the automation aims). `except` (the held unit)
// is passed over. `allies` is the level's living registry.
Ally* allyAt(engine::Vec2 screen, const std::vector<Ally*>& allies, bool standing = false, const Ally* except = nullptr);

}  // namespace unit_figure
