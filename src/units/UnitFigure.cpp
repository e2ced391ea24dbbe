#include "units/UnitFigure.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/LevelModel.h"
#include "units/Ally.h"
#include "units/Enemy.h"

using namespace engine;

namespace unit_figure {
namespace {

std::function<float(const std::string&)>& aspects() {
  static std::function<float(const std::string&)> source;
  return source;
}

std::function<std::optional<Rect>(const std::string&)>& boxes() {
  static std::function<std::optional<Rect>(const std::string&)> source;
  return source;
}

std::vector<float>& scales(::animal_type kind) {
  static std::vector<float> animal, human;
  return kind == ::animal_type::human ? human : animal;
}

// Per picture list (ally and enemy, animal and human): the drawn growth of each tier, made again
// whenever a source of sizes or proportions changes.
std::vector<float>& growths(::animal_type kind, bool enemy) {
  static std::vector<float> lists[4];
  return lists[(kind == ::animal_type::human ? 1 : 0) + (enemy ? 2 : 0)];
}
void forgetGrowths() {
  for (bool enemy : {false, true})
    for (::animal_type k : {::animal_type::animal, ::animal_type::human}) growths(k, enemy).clear();
}
constexpr int kTiers = 15;

bool boxed(const Rect& box) { return box.x != kWholePicture.x || box.y != kWholePicture.y || box.w != kWholePicture.w || box.h != kWholePicture.h; }

const std::vector<float>& growthList(::animal_type kind, bool enemy) {
  std::vector<float>& g = growths(kind, enemy);
  if (!g.empty()) return g;
  // Heights (at scale 1) as the tiers' factors make them, each capped where its picture's figure
  // would be wider than a cell's pitch; then every tier is kept above the one below (lowering those
  // below a capped one) and at most a step above it.
  const float base = height(kind, 1) * kBoxedShare;
  std::vector<float> h(kTiers, base);
  for (int t = 0; t < kTiers; ++t) {
    const std::string picture = pictureName(kind, t, enemy);
    const Rect box = figureBox(picture);
    if (!boxed(box)) continue;
    const float natural = base * std::clamp(tierScale(kind, t), 0.1f, 10.0f);
    const float wide = aspect(picture) * box.w / box.h;  // width over height of the figure
    h[static_cast<size_t>(t)] = std::min(natural, kCellWidth / std::max(wide, 0.1f));
  }
  for (int t = kTiers - 2; t >= 0; --t) h[static_cast<size_t>(t)] = std::min(h[static_cast<size_t>(t)], h[static_cast<size_t>(t) + 1] * 0.99f);
  for (int t = 1; t < kTiers; ++t) h[static_cast<size_t>(t)] = std::min(h[static_cast<size_t>(t)], h[static_cast<size_t>(t) - 1] * kTierStep);
  g.resize(kTiers);
  for (int t = 0; t < kTiers; ++t) g[static_cast<size_t>(t)] = h[static_cast<size_t>(t)] / base;
  return g;
}

// The camera's projection, as Camera::WorldToScreenPoint does it, kept in view space so that
// sizes at a depth are known too.
struct View {
  Vec3 position;
  Quat inverse;
  float focal = 1, width = 0, height = 0, nearZ = 0.05f;
  Vec3 toView(Vec3 w) const { return inverse * (w - position); }
  Vec2 shift;  // the camera's lens shift
  Vec2 project(Vec3 v) const { return {shift.x + width / 2 + v.x * focal / v.z, shift.y + height / 2 - v.y * focal / v.z}; }
};

View viewOf(const Camera& cam) {
  const Engine& e = Engine::instance();
  View v;
  v.position = cam.transform().position();
  v.inverse = cam.transform().rotation().inverse();
  float fov = std::clamp(std::isfinite(cam.fieldOfView) ? cam.fieldOfView : 60.0f, 1.0f, 179.0f);
  v.width = static_cast<float>(e.screenWidth());
  v.height = static_cast<float>(e.screenHeight());
  v.focal = v.height / (2 * std::tan(fov * kDeg2Rad / 2));
  v.nearZ = std::max(cam.nearClipPlane, 0.05f);
  if (std::isfinite(cam.lensShift.x) && std::isfinite(cam.lensShift.y)) v.shift = cam.lensShift;
  return v;
}

template <class Unit>
std::optional<Figure> unitFigure(const Unit& u, bool enemy, bool boxed = true) {
  Camera* cam = Camera::main();
  if (!cam || !u.body) return std::nullopt;
  const Animator* anim = u.body->gameObject()->template getComponentInChildren<Animator>();
  const std::string picture = pictureName(u.animalType, static_cast<int>(u.evolution), enemy);
  if (!boxed) return layout(*cam, *u.body, anim, u.animalType, enemy, aspect(picture));
  const int tier = static_cast<int>(u.evolution);
  return layout(*cam, *u.body, anim, u.animalType, enemy, aspect(picture), figureBox(picture), figureGrowth(u.animalType, tier, enemy));
}

// The spread of the battle's figures, made again whenever anything has moved.
struct Crowd {
  const LevelModel* level = nullptr;
  uint64_t changes = ~uint64_t{0};
  std::vector<const Transform*> roots;
  std::vector<Vec3> offsets;
};

void spreadCrowd(Crowd& c, const LevelModel& lc) {
  c.roots.clear();
  std::vector<Vec3> at;
  // Worked out where the ground's depth is shrunk so that both gaps are kCrowdGapX.
  constexpr float squeeze = kCrowdGapX / kCrowdGapZ;
  auto add = [&](const auto& units) {
    for (const auto* u : units)
      if (u && u->gameObject()->activeInHierarchy()) {
        c.roots.push_back(&u->transform());
        const Vec3 p = u->transform().position();
        at.push_back({p.x, 0, p.z * squeeze});
      }
  };
  add(lc.allies);
  add(lc.enemies);
  const size_t n = at.size();
  c.offsets.assign(n, Vec3{});
  // A few rounds of pushing every too-close pair apart on the ground, each by half the lack; units
  // standing on one point part along a direction fixed by their order, so no figure jumps about.
  for (int round = 0; round < 8; ++round)
    for (size_t i = 0; i < n; ++i)
      for (size_t j = i + 1; j < n; ++j) {
        Vec3 d = (at[i] + c.offsets[i]) - (at[j] + c.offsets[j]);
        d.y = 0;
        float dist = std::sqrt(d.x * d.x + d.z * d.z);
        if (dist >= kCrowdGapX) continue;
        if (dist < 1e-3f) {
          const float a = static_cast<float>(i * 7 + j * 3) * 2.39996f;
          d = {std::cos(a), 0, std::sin(a)};
        } else {
          d = d / dist;
        }
        const float push = (kCrowdGapX - dist) * 0.4f;  // most of the lack, shared by the two
        c.offsets[i] += d * push;
        c.offsets[j] -= d * push;
        for (size_t k : {i, j}) {
          Vec3& o = c.offsets[k];
          const float m = std::sqrt(o.x * o.x + o.z * o.z / (squeeze * squeeze));
          if (m > kCrowdReach) o = o * (kCrowdReach / m);
        }
      }
  for (Vec3& o : c.offsets) o.z /= squeeze;
}

}  // namespace

Vec3 crowdSpread(const Transform& root, const LevelModel* lc) {
  if (!lc || !lc->battle_started) return {};
  static Crowd crowd;
  if (crowd.level != lc || crowd.changes != Transform::changeCount()) {
    spreadCrowd(crowd, *lc);
    crowd.level = lc;
    crowd.changes = Transform::changeCount();
  }
  for (size_t i = 0; i < crowd.roots.size(); ++i)
    if (crowd.roots[i] == &root) return crowd.offsets[i];
  return {};
}

Quat lookingAtFigure(Vec3 eye, Vec3 feet, float h) {
  Vec3 aim = feet + Vec3{0, h / 2, 0};
  Quat look = Quat::identity();
  for (int i = 0; i < 4; ++i) {  // the camera's up depends on where it looks: a few rounds settle it
    Vec3 dir = aim - eye;
    if (dir.sqrMagnitude() < 1e-8f) break;
    look = Quat::lookRotation(dir);
    aim = feet + (look * Vec3{0, 1, 0}) * (h / 2);
  }
  return look;
}

float height(::animal_type kind, float scale) { return kHeight * std::fabs(scale) * (kind == ::animal_type::human ? 1.05f : 1.0f); }

std::optional<Rect> screenRect(const Camera& cam, Vec3 feet, float h, float* depth) {
  Vec3 p = cam.WorldToScreenPoint(feet);
  // This also keeps p.z away from zero before the division below.
  if (p.z < cam.nearClipPlane) return std::nullopt;
  float t = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  // The view is 2 * t * z world units high at depth z. With a 60 degree field of view at depth 10
  // that is about 11.55, so a 1.9 figure on a 1920 pixel screen is about 316 pixels.
  float pixels = h * static_cast<float>(Engine::instance().screenHeight()) / (2 * t * p.z);
  if (depth) *depth = p.z;
  return Rect{p.x - pixels / 2, p.y - pixels, pixels, pixels};
}

std::string pictureName(::animal_type kind, int tier, bool enemy) {
  return std::string(enemy ? "enemy_" : "") + (kind == ::animal_type::human ? "human" : "animal") + "_e" + std::to_string(tier + 1);
}

void setAspectSource(std::function<float(const std::string&)> source) {
  aspects() = std::move(source);
  forgetGrowths();
}

float aspect(const std::string& picture) {
  float a = aspects() ? aspects()(picture) : 1.0f;
  return a > 0 && std::isfinite(a) ? a : 1.0f;
}

void setTierScales(std::vector<float> animal, std::vector<float> human) {
  scales(::animal_type::animal) = std::move(animal);
  scales(::animal_type::human) = std::move(human);
  forgetGrowths();
}

float figureGrowth(::animal_type kind, int tier, bool enemy) {
  if (tier < 0 || tier >= kTiers) return tierScale(kind, tier);
  return growthList(kind, enemy)[static_cast<size_t>(tier)];
}

float figureHeight(::animal_type kind, int tier, bool enemy, float scale) {
  const bool isBoxed = boxed(figureBox(pictureName(kind, tier, enemy)));
  return height(kind, scale) * (isBoxed ? kBoxedShare * std::clamp(figureGrowth(kind, tier, enemy), 0.1f, 10.0f) : 1.0f);
}

float tierScale(::animal_type kind, int tier) {
  const std::vector<float>& s = scales(kind);
  float v = tier >= 0 && static_cast<size_t>(tier) < s.size() ? s[static_cast<size_t>(tier)] : 1.0f;
  return std::isfinite(v) && v > 0 ? v : 1.0f;
}

void setFigureBoxSource(std::function<std::optional<Rect>(const std::string&)> source) {
  boxes() = std::move(source);
  forgetGrowths();
}

Rect figureBox(const std::string& picture) {
  std::optional<Rect> b = boxes() ? boxes()(picture) : std::nullopt;
  bool ok = b && std::isfinite(b->x) && std::isfinite(b->y) && std::isfinite(b->w) && std::isfinite(b->h) && b->w > 0.01f &&
            b->h > 0.01f && b->x >= 0 && b->y >= 0 && b->x + b->w <= 1.0001f && b->y + b->h <= 1.0001f;
  return ok ? *b : kWholePicture;
}

bool Figure::contains(Vec2 p) const {
  if (p.x >= rect.x && p.x <= rect.x + rect.w && p.y >= rect.y && p.y <= rect.y + rect.h) return true;
  if (ringRadii.x <= 0 || ringRadii.y <= 0) return false;
  float dx = (p.x - ringCentre.x) / ringRadii.x, dy = (p.y - ringCentre.y) / ringRadii.y;
  return dx * dx + dy * dy <= 1;
}

std::optional<Figure> layout(const Camera& cam, const Transform& t, const Animator* anim, ::animal_type kind, bool enemy,
                             float pictureAspect, Rect box, float tierGrowth) {
  View view = viewOf(cam);
  Figure f;
  Vec3 sc = t.lossyScale();
  f.scale = std::max(0.05f, std::fabs(sc.y));
  Vec3 pos = t.position();
  if (const Ally* a = t.gameObject()->getComponentInParent<Ally>()) pos += crowdSpread(a->transform(), a->model);
  else if (const Enemy* e = t.gameObject()->getComponentInParent<Enemy>()) pos += crowdSpread(e->transform(), e->model);
  f.state = ModelPose::stateOf(anim);
  f.pose = ModelPose::of(anim);
  float len = anim ? std::max(anim->currentClipLength(), 1e-3f) : 1.0f;
  double time = anim ? anim->time() : 0.0;
  float once = std::clamp(static_cast<float>(time) / len, 0.0f, 1.0f);
  float cycle = static_cast<float>(std::fmod(std::max(time, 0.0), static_cast<double>(len))) / len;

  // Which way the body faces on screen: the pictures look left, so one facing right is mirrored;
  // facing straight up or down the screen, allies keep the picture and enemies mirror it.
  Vec3 forward = view.inverse * (t.rotation() * Vec3{0, 0, 1});
  f.flip = std::fabs(forward.x) > 0.2f ? forward.x > 0 : enemy;
  f.side = f.flip ? 1.0f : -1.0f;

  // The figure (the picture's box) is as tall as the tier makes it and as wide as the box is.
  float h = height(kind, f.scale) * (boxed(box) ? kBoxedShare * std::clamp(tierGrowth, 0.1f, 10.0f) : 1.0f);
  float w = h * pictureAspect * box.w / box.h;
  switch (f.state) {
    case ModelPose::State::Idle:
      h *= f.pose.stretch;
      w *= 2 - f.pose.stretch;
      break;
    // Walking hops and attacks lunge (the pose's offsets), squashing a little; only the fall turns.
    case ModelPose::State::Walk: h *= 1 - 0.05f * std::fabs(std::sin(2 * kPi * cycle)); break;
    case ModelPose::State::Attack: w *= 1 + 0.12f * std::sin(kPi * once); break;
    case ModelPose::State::Victory: h *= 1 + 0.06f * std::sin(4 * kPi * cycle); break;
    case ModelPose::State::Die:
      f.angle = -f.side * 90 * std::clamp(once / 0.4f, 0.0f, 1.0f);
      f.alpha = 1 - std::clamp((once - 0.35f) / 0.6f, 0.0f, 1.0f);
      break;
    case ModelPose::State::Fly:
    case ModelPose::State::Land: break;
  }
  f.tall = h;
  f.width = w;
  Vec3 lift = t.rotation() * Vec3::scale(sc, f.pose.offset);  // hop, jump, lunge, held
  f.lift = std::max(0.0f, lift.y);
  f.feet = pos + lift;
  f.ground = {pos.x, pos.y + 0.02f, pos.z};
  Vec3 mid = view.toView(f.feet + Vec3{0, h / 2, 0});
  Vec3 fv = view.toView(f.feet);
  if (mid.z < view.nearZ || fv.z < view.nearZ) return std::nullopt;
  f.ppu = view.focal / mid.z;
  Vec2 base = view.project(fv);
  f.rect = {base.x - w * f.ppu / 2, base.y - h * f.ppu, w * f.ppu, h * f.ppu};
  // The whole picture round it: the box's bottom stands on the feet, its middle over them
  // (mirrored pictures mirror the box).
  const float pw = f.rect.w / box.w, ph = f.rect.h / box.h;
  const float left = f.flip ? 1 - box.x - box.w : box.x;
  f.picture = {f.rect.x - left * pw, f.rect.y - box.y * ph, pw, ph};
  // Figures stand up on the screen, so the one whose feet are nearer covers the other, however
  // tall either is: the order goes by the spot on the ground (not by the figure's middle, which
  // put a tall figure in front of a short one standing just ahead of it). A unit held by the
  // pointer is drawn over the others.
  const float ground = view.toView(f.ground).z;
  f.depth = f.state == ModelPose::State::Fly ? mid.z - 4 : ground;

  // The ring: its screen ellipse through the projections of its four extreme points.
  Vec3 g = view.toView(f.ground);
  Vec3 l = view.toView(f.ground + Vec3{-kRingX * f.scale, 0, 0}), r = view.toView(f.ground + Vec3{kRingX * f.scale, 0, 0});
  Vec3 n = view.toView(f.ground + Vec3{0, 0, -kRingZ * f.scale}), fz = view.toView(f.ground + Vec3{0, 0, kRingZ * f.scale});
  if (g.z > view.nearZ && l.z > view.nearZ && r.z > view.nearZ && n.z > view.nearZ && fz.z > view.nearZ) {
    Vec2 pl = view.project(l), pr = view.project(r), pn = view.project(n), pf = view.project(fz);
    f.ringCentre = {(pl.x + pr.x) / 2, (pn.y + pf.y) / 2};
    f.ringRadii = {std::fabs(pr.x - pl.x) / 2, std::fabs(pn.y - pf.y) / 2};
  }
  return f;
}

std::optional<Figure> of(const Ally& ally) { return unitFigure(ally, false); }
std::optional<Figure> of(const Enemy& enemy) { return unitFigure(enemy, true); }
std::optional<Figure> standing(const Ally& ally) { return unitFigure(ally, false, false); }

Ally* allyAt(Vec2 screen, const std::vector<Ally*>& allies, bool bystanding, const Ally* except) {
  Ally* best = nullptr;
  float bestDepth = 0;
  for (Ally* a : allies) {
    if (!a || a == except || a->dead || !a->gameObject()->activeInHierarchy()) continue;
    std::optional<Figure> f = bystanding ? standing(*a) : of(*a);
    if (!f || !f->contains(screen)) continue;
    if (!best || f->depth < bestDepth) {
      best = a;
      bestDepth = f->depth;
    }
  }
  return best;
}

}  // namespace unit_figure
