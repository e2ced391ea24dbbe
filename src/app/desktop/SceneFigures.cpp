// The stage's pictures: units as camera-facing figures standing on a ground shadow with a ring in
// their side's colour, the tier badge at their foot and the health bar moved just above the head;
// their clips as motions of the picture (idle breathing, walk hops, attack lunges, a white flash
// when hit, falling over and fading when dead, victory jumps, a lift with a wider, fainter shadow
// when held). Projectiles, dropped keys and the gift are pictures too; the ground is striped.
#include <algorithm>
#include <cmath>
#include <vector>

#include "units/ModelPose.h"
#include "app/desktop/PictureCache.h"
#include "app/desktop/SceneRenderer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "units/Ally.h"
#include "units/ArrowAlly.h"
#include "units/ArrowEnemy.h"
#include "units/Enemy.h"
#include "units/UnitFigure.h"

using namespace engine;

namespace app {
namespace {

const SDL_Color kAllyTeam{60, 150, 255, 255}, kEnemyTeam{235, 60, 50, 255};
constexpr int kOuterColumns = 7;  // scenery columns beyond the field's own on each side

struct UnitView {
  std::string picture;
  bool enemy = false;
  bool human = false;
  int tier = 0;
  bool flash = false;  // hit in the last moment
  const Transform* root = nullptr;
  const Transform* bar = nullptr;
};

template <class Unit>
UnitView viewOf(const Unit& u, bool enemy) {
  UnitView v;
  v.enemy = enemy;
  v.tier = static_cast<int>(u.evolution);
  v.human = u.animalType == ::animal_type::human;
  v.picture = std::string(enemy ? "enemy_" : "") + (u.animalType == ::animal_type::human ? "human" : "animal") + "_e" +
              std::to_string(v.tier + 1);
  for (const ParticleSystem* p : u.atk_pars) v.flash = v.flash || (p && p->isPlaying() && p->time() < 0.16);
  v.root = &u.transform();
  v.bar = u.hp_fill ? u.hp_fill->transform().parent() : nullptr;
  return v;
}

std::optional<UnitView> unitOf(const GameObject* body) {
  if (const auto* a = body->getComponentInParent<Ally>()) return viewOf(*a, false);
  if (const auto* e = body->getComponentInParent<Enemy>()) return viewOf(*e, true);
  return std::nullopt;
}

SDL_Color withAlpha(SDL_Color c, float a) {
  c.a = static_cast<Uint8>(std::clamp(static_cast<float>(c.a) * a, 0.0f, 255.0f));
  return c;
}

}  // namespace

void SceneRenderer::groundEllipse(Vec3 centre, float rx, float rz, SDL_Color color) {
  constexpr int kSteps = 16;
  SDL_FPoint pts[kSteps];
  for (int i = 0; i < kSteps; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / kSteps;
    Vec3 v = view_.toView(centre + Vec3{std::cos(a) * rx, 0, std::sin(a) * rz});
    if (v.z < view_.nearZ) return;
    pts[i] = view_.project(v);
  }
  list_.polygon(pts, kSteps, color);
}

bool SceneRenderer::addFigure(const ShapeRenderer& sr, const Animator* anim) {
  const GameObject* o = sr.gameObject();
  std::optional<UnitView> unit = unitOf(o);
  if (!unit || !pictures_->has(unit->picture)) return false;
  const Camera* cam = Camera::main();
  if (!cam) return true;
  // Where the figure stands, how big and in which pose: the same layout the pointer picks by.
  std::optional<unit_figure::Figure> fig =
      unit_figure::layout(*cam, o->transform(), anim, unit->human ? ::animal_type::human : ::animal_type::animal, unit->enemy,
                          pictures_->aspect(unit->picture), unit_figure::figureBox(unit->picture),
                          unit_figure::figureGrowth(unit->human ? ::animal_type::human : ::animal_type::animal, unit->tier, unit->enemy));
  if (!fig) return true;
  const float scale = fig->scale, alpha = fig->alpha, ppu = fig->ppu;
  const float width = fig->width, height = fig->tall;
  Vec3 fv = view_.toView(fig->feet);
  if (fv.z < view_.nearZ) return true;
  SDL_FPoint base = view_.project(fv);

  // The shadow and the side's ring, under everything standing.
  float up = fig->lift;
  float spread = 1 + 0.35f * std::min(up, 1.5f);
  size_t begin = list_.mark();
  if (alpha > 0.05f) {
    // Standing, the shadow is the side's colour, darkened (one opaque fill); lifted, a wider,
    // fainter dark shadow lies inside the side's ring.
    SDL_Color team = unit->enemy ? kEnemyTeam : kAllyTeam;
    const float rx = unit_figure::kRingX * scale, rz = unit_figure::kRingZ * scale;
    if (up < 0.05f) {
      SDL_Color shadow{static_cast<Uint8>(team.r * 0.55f), static_cast<Uint8>(team.g * 0.55f), static_cast<Uint8>(team.b * 0.55f), team.a};
      groundEllipse(fig->ground, rx, rz, withAlpha(team, alpha));
      groundEllipse(fig->ground, 0.5f * scale, 0.4f * scale, withAlpha(shadow, alpha));
    } else {
      groundEllipse(fig->ground, rx, rz, withAlpha(team, alpha));
      groundEllipse(fig->ground, 0.5f * scale * spread, 0.4f * scale * spread, SDL_Color{20, 30, 20, static_cast<Uint8>(110 * alpha / spread)});
    }
  }
  push(begin, view_.toView(fig->ground).z, kOnGround);

  begin = list_.mark();
  PictureOp pic;
  pic.name = unit->picture;
  pic.rect = {fig->picture.x + view_.shift.x, fig->picture.y + view_.shift.y, fig->picture.w, fig->picture.h};
  pic.angle = fig->angle;
  pic.flip = fig->flip;
  pic.mod = SDL_Color{255, 255, 255, static_cast<Uint8>(255 * alpha)};
  if (unit->flash) pic.flash = 100;  // a hint of white: a foe hit over and over still shows who it is
  list_.picture(pic);
  figures_.push_back({unit->root, {fig->rect.x + view_.shift.x, fig->rect.y + view_.shift.y, fig->rect.w, fig->rect.h}});
  if (fig->state != ModelPose::State::Die && !sr.label.empty()) {
    // The tier badge at the figure's foot, in the side's colour.
    float d = std::max(12.0f, 0.34f * ppu * scale);
    float bx = base.x + fig->side * width * ppu * 0.32f - d / 2, by = base.y - d * 0.95f;
    list_.ellipse(bx, by, d, d, unit->enemy ? SDL_Color{200, 40, 35, 255} : SDL_Color{30, 110, 220, 255});
    TextOp op;
    op.text = sr.label;
    op.pixels = d * 0.78f;
    op.bold = true;
    op.rect = {bx - d / 2, by, d * 2, d};
    op.wrap = false;
    list_.text(std::move(op));
  }
  // A unit held by the pointer is drawn over the others, and over the HUD (the bin).
  const bool held = fig->state == ModelPose::State::Fly && Ally::current && o->getComponentInParent<Ally>() == Ally::current;
  push(begin, fig->depth, held ? kHeld : kStanding);

  // The bar and the coin texts of this unit stand just above the drawn head, wherever the
  // camera looks from: the head is found in view space (the picture stands up on the screen).
  if (unit->bar) {
    Vec3 headView = fv + Vec3{0, (height + 0.3f * scale) * std::max(fig->pose.stretch, 1.0f), 0};
    Vec3 head = view_.position + view_.inverse.inverse() * headView;
    uiShift_[unit->root] = head - unit->bar->position();
  }
  return true;
}

void SceneRenderer::barAboveShape(const GameObject& body, Vec3 topCentre, const Vec3 (&topCorners)[4], float scale) {
  std::optional<UnitView> unit = unitOf(&body);
  if (!unit || !unit->bar) return;
  Vec3 headView = view_.toView(topCentre);
  for (const Vec3& c : topCorners) headView.y = std::max(headView.y, view_.toView(c).y);
  headView.y += 0.3f * scale;
  uiShift_[unit->root] = view_.position + view_.inverse.inverse() * headView - unit->bar->position();
}

bool SceneRenderer::addProp(const ShapeRenderer& sr) {
  const GameObject* o = sr.gameObject();
  std::string name;
  float size = 0.9f;
  if (o->getComponent<ArrowAlly>()) name = "projectile_ally";
  else if (o->getComponent<ArrowEnemy>()) name = "projectile_enemy";
  else if (o->name() == "key") name = "key";
  else if (o->name() == "gift") { name = "gift"; size = 1.6f; }
  if (name.empty() || !pictures_->has(name)) return false;
  Vec3 pos = o->transform().position();
  Vec3 v = view_.toView(pos + Vec3{0, name == "gift" ? size / 2 - 0.4f : 0, 0});
  if (v.z < view_.nearZ) return true;
  float px = size * view_.pixelsPerUnit(v.z);
  SDL_FPoint c = view_.project(v);
  if (name == "gift") {
    size_t begin = list_.mark();
    groundEllipse({pos.x, 0.02f, pos.z}, 0.7f, 0.55f, SDL_Color{20, 30, 20, 100});
    push(begin, view_.toView({pos.x, 0, pos.z}).z, kOnGround);
  }
  size_t begin = list_.mark();
  PictureOp pic;
  pic.name = name;
  pic.rect = {c.x - px / 2, c.y - px / 2, px, px};
  // Thrown things spin as they fly.
  if (name.rfind("projectile", 0) == 0) pic.angle = std::fmod((pos.x + pos.z * 0.7f + pos.y) * 140.0f, 360.0f);
  list_.picture(pic);
  push(begin, v.z, kStanding);
  return true;
}

bool SceneRenderer::addLimb(const ShapeRenderer& sr) {
  const GameObject* o = sr.gameObject();
  const Transform* parent = o->transform().parent();
  if (!parent || o->name() == "body") return false;
  // Inside a unit's body (not the body itself, which is the figure).
  const Transform* body = parent;
  while (body && body->gameObject()->name() != "body") body = body->parent();
  if (!body || !unitOf(body->gameObject())) return false;
  Vec3 sc = o->transform().lossyScale();
  float unitScale = std::max(0.05f, std::fabs(body->lossyScale().y));
  Vec3 pos = o->transform().position();
  if (sr.shape == Shape::Sphere) {
    Vec3 off = pos - body->position();
    if (off.x * off.x + off.z * off.z < unitScale * unitScale) return true;  // a hand at rest, inside the figure
    Vec3 v = view_.toView(pos);
    if (v.z < view_.nearZ) return true;
    float d = sr.size.x * std::fabs(sc.x) * view_.pixelsPerUnit(v.z);
    SDL_FPoint c = view_.project(v);
    size_t begin = list_.mark();
    list_.ellipse(c.x - d / 2, c.y - d / 2, d, d, toSdl(sr.color));
    push(begin, v.z, kStanding);
    return true;
  }
  // Resting inside the figure a long part is hidden; reaching out, it is drawn as a shape.
  return std::fabs(sc.z) * sr.size.z < 1.3f * unitScale;
}

void SceneRenderer::addGround(const ShapeRenderer& sr) {
  // Bands across the field, a shade apart, lighter toward the far end: mown stripes that show
  // the ground's depth without a texture. The land goes on beyond the field to the horizon and to
  // both sides, so the ground and the sky cover the screen between them.
  const Transform& t = sr.transform();
  Vec3 sc = t.lossyScale();
  constexpr float kBeyond = 4000;  // world units of land past the field and to either side
  float w = kBeyond, d = sr.size.z * std::fabs(sc.z);
  Vec3 c = t.position();
  constexpr int kBands = 17;
  size_t begin = list_.mark();
  auto shade = [&](float k) {
    return toSdl(Color{std::min(1.0f, sr.color.r * k), std::min(1.0f, sr.color.g * k), std::min(1.0f, sr.color.b * k), sr.color.a});
  };
  for (int i = 0; i <= kBands; ++i) {
    float z0 = c.z - d / 2 + d * static_cast<float>(i) / kBands;
    float z1 = i == kBands ? c.z + d / 2 + kBeyond : c.z - d / 2 + d * static_cast<float>(i + 1) / kBands;
    float far = std::min(1.0f, static_cast<float>(i) / (kBands - 1));
    float k = (i % 2 && i < kBands ? 0.965f : 1.0f) * (0.985f + 0.04f * far);
    Vec3 q[4] = {{c.x - w, c.y, z0}, {c.x + w, c.y, z0}, {c.x + w, c.y, z1}, {c.x - w, c.y, z1}};
    face(q, 4, shade(k));
  }
  // Hills on the horizon, their shapes and haze from the ground's colour, so each map has its own.
  Color sky = sky_;
  Color hill = Color::lerpUnclamped(Color{sr.color.r * 0.7f, sr.color.g * 0.75f, sr.color.b * 0.7f, 1}, sky, 0.35f);
  uint32_t seed = static_cast<uint32_t>(sr.color.r * 255) * 73856093u ^ static_cast<uint32_t>(sr.color.g * 255) * 19349663u ^
                  static_cast<uint32_t>(sr.color.b * 255) * 83492791u;
  float zHills = c.z + d / 2 + 60;
  for (int i = 0; i < 9; ++i) {
    seed = seed * 1664525u + 1013904223u;
    float r = 14 + static_cast<float>(seed >> 24) / 255.0f * 22;     // half width
    float top = r * (0.35f + static_cast<float>((seed >> 16) & 255) / 255.0f * 0.4f);
    float x = c.x - 130 + static_cast<float>(i) * 32 + static_cast<float>((seed >> 8) & 15) - 8;
    constexpr int kSteps = 12;
    SDL_FPoint pts[kSteps + 1];
    bool seen = true;
    for (int k = 0; k <= kSteps && seen; ++k) {
      float a = kPi * static_cast<float>(k) / kSteps;
      Vec3 v = view_.toView({x - std::cos(a) * r, c.y + std::sin(a) * top, zHills + static_cast<float>(i % 3) * 8});
      seen = v.z > view_.nearZ;
      pts[k] = view_.project(v);
    }
    if (seen) list_.polygon(pts, kSteps + 1, toSdl(i % 2 ? hill : Color::lerpUnclamped(hill, sky, 0.2f)));
  }
  addScenery(c, d, sr.color, seed);
  push(begin, view_.toView(c).z, kGround);
}

void SceneRenderer::addScenery(Vec3 c, float depth, Color ground, uint32_t seed) {
  // Trees and rocks along the far end and the far half of both sides, far ones first, all behind
  // every unit (they belong to the ground's pass). Which pictures and how they are tinted follow
  // the ground's colour, so each map has its own: a dark ground grows pines, a pale one rocks.
  if (!pictures_) return;
  const float lum = 0.3f * ground.r + 0.59f * ground.g + 0.11f * ground.b;
  const char* kinds[2] = {lum < 0.45f ? "pine" : "tree", lum > 0.6f ? "rock" : "pine"};
  if (!pictures_->has(kinds[0]) || !pictures_->has(kinds[1])) return;
  Color tint = Color::lerpUnclamped(Color{1, 1, 1, 1}, Color{ground.r, ground.g, ground.b, 1}, 0.3f);
  tint = Color::lerpUnclamped(tint, sky_, 0.15f);
  struct Spot {
    Vec3 feet;
    float height;
    const char* name;
  };
  std::vector<Spot> spots;
  spots.reserve(24);
  auto jitter = [&seed](float range) {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<float>(seed >> 24) / 255.0f - 0.5f) * range;
  };
  const float farZ = c.z + depth / 2;
  for (int i = 0; i < 10; ++i)
    spots.push_back({{c.x - 15.75f + 3.5f * static_cast<float>(i) + jitter(1.2f), c.y, farZ + 1.5f + jitter(2.0f)}, 4.2f + jitter(1.2f),
                     kinds[i % 3 == 1]});
  for (int side = -1; side <= 1; side += 2)
    for (int j = 0; j < 5; ++j)
      spots.push_back({{c.x + static_cast<float>(side) * (10.5f + jitter(1.5f)), c.y, farZ - 2.5f - 3.2f * static_cast<float>(j)},
                       3.6f + jitter(1.0f), kinds[(j + (side > 0)) % 2]});
  // Beyond those, a looser wood on both sides from the far end to behind the camera's home, seen
  // in windows wider than the portrait one (what falls outside the screen is not drawn).
  for (int side = -1; side <= 1; side += 2)
    for (int k = 0; k <= kOuterColumns; ++k)
      for (int j = k == 0 ? 5 : -1; j < 10; ++j) {
        const float x = c.x + static_cast<float>(side) * (10.5f + 4.2f * static_cast<float>(k) + jitter(2.4f));
        const float z = farZ + 1.5f - 3.6f * static_cast<float>(j) - 1.8f * static_cast<float>(k % 2) + jitter(1.6f);
        spots.push_back({{x, c.y, z}, 3.8f + jitter(1.4f), kinds[(j + k) % 2]});
      }
  std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.feet.z > b.feet.z; });
  for (const Spot& spot : spots) {
    Vec3 fv = view_.toView(spot.feet);
    if (fv.z < view_.nearZ) continue;
    SDL_FPoint base = view_.project(fv);
    float h = spot.height * view_.pixelsPerUnit(fv.z);
    if (h < 2) continue;
    float w = h * pictures_->aspect(spot.name);
    if (base.x + w / 2 < 0 || base.x - w / 2 > view_.width || base.y < 0 || base.y - h > view_.height) continue;  // off screen
    PictureOp pic;
    pic.name = spot.name;
    pic.rect = {base.x - w / 2, base.y - h * 0.95f, w, h};
    pic.mod = toSdl(tint);
    list_.picture(pic);
  }
}

}  // namespace app
