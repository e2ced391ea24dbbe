/*
 * Paints a 3D scene with flat 2D operations and no depth buffer, by sorting whole objects from far
 * to near. Each frame, draw() resets the shared state and walks the shapes, lines, particles and
 * world UI; these record operations into list_, and push() files each recorded range in items_
 * with a pass and a depth. Shapes must go first, because they fill uiShift_, which addWorldUi()
 * reads to hang a unit's bar above its drawn head. The sorted items are then played back, except
 * held ones, which wait for drawHeld().
 */
#include "app/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "units/ModelPose.h"
#include "app/desktop/PictureCache.h"
#include "app/desktop/SceneContents.h"
#include "app/desktop/ShapeMesh.h"
#include "app/desktop/UiDrawer.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "platform/Outline.h"

using namespace engine;

namespace app {
namespace {

const Vec3 kLight = Vec3{0.35f, 1.0f, -0.55f}.normalized();  // toward the light: above, front left
constexpr float kGuard = 2.0f;                                 // clip band, in screen half-sizes

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Keeps the sign but holds the size to at least 1e-4, so 0 becomes 1e-4. addShape() divides by
// each scale component to transform normals, and a flattened object would otherwise divide by
// zero.
float safeScale(float s) { return std::fabs(s) < 1e-4f ? (s < 0 ? -1e-4f : 1e-4f) : s; }

// A small stable hash, so every particle system keeps its own spark directions.
uint32_t mix(uint32_t x) {
  // Each step can be undone (xor with a right shift, multiplication by an odd number), so two
  // different inputs cannot give the same output. Zero stays zero.
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// The first matching word wins, so the order of the tests matters: a name holding both "smoke" and
// "hit" gets the smoke grey. The spark index i only picks among alternating colours.
Color sparkColor(const std::string& name, int i) {
  auto has = [&](const char* w) { return name.find(w) != std::string::npos; };
  if (has("smoke")) return {0.75f, 0.75f, 0.75f, 0.7f};
  if (has("hit")) return i % 2 ? Color{1, 0.55f, 0.15f} : Color{1, 0.95f, 0.6f};
  if (has("gold") || has("coin")) return {1, 0.85f, 0.2f};
  if (has("win")) {
    static const Color confetti[] = {{1, 0.3f, 0.3f}, {0.3f, 0.8f, 1}, {1, 0.9f, 0.2f}, {0.5f, 1, 0.4f}, {1, 0.5f, 0.9f}};
    return confetti[i % 5];
  }
  if (has("special")) return i % 2 ? Color{1, 0.9f, 0.4f} : Color{1, 1, 1};
  if (has("appear")) return {0.7f, 0.95f, 1};
  return {1, 1, 1};
}

}  // namespace

// Files everything recorded since begin as one item. An empty range is dropped, so callers need
// not check whether clipping left anything. The running order number breaks ties in draw(), where
// std::sort alone would not keep equal items in sequence.
void SceneRenderer::push(size_t begin, float depth, int pass) {
  if (list_.size() == begin) return;
  items_.push_back({depth, pass, static_cast<uint32_t>(items_.size()), begin, list_.size()});
}

void SceneRenderer::face(const Vec3* world, int count, SDL_Color color) {
  // Clipping happens in view space, before projection, because a corner at or behind the camera
  // has no usable screen position. The side planes lie outside the screen, so cut edges stay out
  // of sight while huge faces such as the ground keep bounded coordinates. With width 800 and
  // focal 400, gx is 2 and points with x between -2z and 2z are kept.
  if (color.a == 0 || count < 3) return;
  // Clip planes in view space, each kept where f(v) >= 0: the near plane, then the guard band.
  float gx = kGuard * view_.width / 2 / view_.focal, gy = kGuard * view_.height / 2 / view_.focal;
  auto planes = [&](int k, const Vec3& v) {
    switch (k) {
      case 0: return v.z - view_.nearZ;
      case 1: return gx * v.z - v.x;
      case 2: return gx * v.z + v.x;
      case 3: return gy * v.z - v.y;
      default: return gy * v.z + v.y;
    }
  };
  // A convex face gains at most one corner per plane, so four corners cut by five planes make at
  // most nine, well within 16.
  Vec3 a[16], b[16];
  int n = 0;
  for (int i = 0; i < count && i < 4; ++i) a[n++] = view_.toView(world[i]);
  for (int k = 0; k < 5 && n >= 3; ++k) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const Vec3& p = a[i];
      const Vec3& q = a[(i + 1) % n];
      float fp = planes(k, p), fq = planes(k, q);
      if (fp >= 0) b[m++] = p;
      // The edge crosses the plane, so fp and fq lie on different sides and their difference is
      // not zero. With fp = 3 and fq = -1 the new corner lies 3/4 of the way from p to q.
      if ((fp >= 0) != (fq >= 0)) b[m++] = p + (q - p) * (fp / (fp - fq));
    }
    std::copy(b, b + m, a);
    n = m;
  }
  if (n < 3) return;
  SDL_FPoint pts[16];
  for (int i = 0; i < n; ++i) pts[i] = view_.project(a[i]);
  list_.polygon(pts, n, color);
}

void SceneRenderer::addShape(const ShapeRenderer& sr) {
  const GameObject* o = sr.gameObject();
  const Transform& t = o->transform();
  const ShapeMesh& mesh = shapeMesh(sr.shape, sr.size);
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  Vec3 sc = t.lossyScale();
  sc = {safeScale(sc.x), safeScale(sc.y), safeScale(sc.z)};

  // A solid posed by an animator is a model: it stands on its origin and shows its clip.
  const Animator* anim = mesh.solid ? o->getComponentInChildren<Animator>() : nullptr;
  // These helpers return true when they have dealt with the shape, even if nothing was drawn, for
  // example behind the near plane. False means there is no picture for it, and the mesh code below
  // takes over.
  if (pictures_ && (anim ? addFigure(sr, anim) : addProp(sr) || addLimb(sr))) return;
  if (sr.shape == Shape::Plane) {
    addGround(sr);
    // Only see-through marks that come later in the shape list are mixed with this colour; draw()
    // clears it for each frame.
    if (sr.color.a >= 1) ground_ = sr.color;
    return;
  }
  ModelPose pose = ModelPose::of(anim);
  float lift = anim ? sr.size.y / 2 : 0;
  Quat pitch = Quat::angleAxis(pose.pitch, Vec3::right());
  // Lifting by half the height puts the feet at y = 0 before stretch and pitch, so a model
  // squashes and falls over about its feet. With size.y = 2 and stretch 0.5, the bottom stays at 0
  // and the top goes from 2 to 1. The object's scale, rotation and position come afterwards, so
  // the pose offset scales with the unit.
  auto local = [&](Vec3 v) {
    v.y = (v.y + lift) * pose.stretch;
    return pitch * v + pose.offset;
  };
  auto toWorld = [&](Vec3 v) { return pos + rot * Vec3::scale(sc, local(v)); };
  // Normals take the inverse scale, otherwise a solid scaled unevenly would have normals that are
  // no longer perpendicular to its faces.
  auto normalToWorld = [&](Vec3 n) { return (rot * Vec3::scale({1 / sc.x, 1 / sc.y, 1 / sc.z}, pitch * n)).normalized(); };

  Vec3 centre = toWorld({0, 0, 0});
  float depth = view_.toView(centre).z;
  Color base = scaled(sr.color, pose.tint);
  // A cell's highlight (the drop target of a drag) shows through the figures standing in front.
  bool cellMark = !mesh.solid && o->name().rfind("cell", 0) == 0;
  if (!mesh.solid && !cellMark && sr.shape == Shape::Quad && base.a < 1 && ground_) {
    // A see-through mark lying on the ground is mixed with the ground's colour here: an opaque
    // fill costs the software renderer a fraction of a blended one.
    base = Color::lerpUnclamped(*ground_, Color{base.r, base.g, base.b, 1}, base.a);
    // The mix above has already used up the alpha; keeping it would let the ground through a
    // second time.
    base.a = 1;
  }
  size_t begin = list_.mark();

  // Draws the faces in mesh order without sorting them. Dropping back faces is enough for a convex
  // solid, since its front faces do not cover one another. A flatColor switches the lighting off;
  // shadeFloor is the brightness of a face turned away from the light.
  auto drawMesh = [&](const ShapeMesh& m, Vec3 offset, float grow, const Color* flatColor, float shadeFloor) {
    Vec3 pts[4];
    for (const MeshFace& f : m.faces) {
      Vec3 c{};
      for (int i = 0; i < f.count; ++i) {
        Vec3 p = f.points[i] + offset;
        if (grow > 0) p = p + (f.points[i]).normalized() * grow;
        pts[i] = toWorld(p);
        c += pts[i];
      }
      c = c / static_cast<float>(f.count);
      Vec3 n = normalToWorld(f.normal);
      // The normal points away from the camera. Meshes that are not solid skip this test and are
      // visible from both sides.
      if (m.solid && Vec3::dot(n, c - view_.position) >= 0) continue;  // back face
      Color col = flatColor ? *flatColor : base;
      // With a floor of 0.55, a face square to the light gets 1.0, one with a dot product of 0.5
      // gets 0.775, and one turned away gets 0.55.
      if (!flatColor && m.solid) col = scaled(col, shadeFloor + (1 - shadeFloor) * std::max(0.0f, Vec3::dot(n, kLight)));
      face(pts, f.count, toSdl(col));
    }
  };

  if (const auto* outline = o->getComponentInParent<platform::Outline>(); outline && outline->enabled() && mesh.solid) {
    float avgScale = (std::fabs(sc.x) + std::fabs(sc.y) + std::fabs(sc.z)) / 3;
    // Converts a width in pixels to mesh units, since the growth is applied before the object's
    // scale. Width 4 at depth 10 with focal 800 is 0.05 world units, or 0.1 in a mesh scaled by
    // 0.5. The grown copy is drawn first, so the model covers all but its rim.
    float grow = outline->width * std::max(depth, view_.nearZ) / view_.focal / avgScale;
    drawMesh(mesh, {}, grow, &outline->color, 1);
  }
  if (anim) {
    // A model's front carries a darker snout, so where it faces reads at a glance. Of the two
    // parts, the farther one is drawn first.
    Vec3 s = sr.size;
    const ShapeMesh& snout = shapeMesh(Shape::Box, {s.x * 0.4f, s.y * 0.25f, s.z * 0.2f});
    // The snout is 0.2 of the depth long and centred at 0.58, so it runs from 0.48 to 0.68 and
    // sinks slightly into the body, leaving no gap.
    Vec3 at{0, s.y * 0.2f, s.z * 0.5f + s.z * 0.08f};
    Color dark = scaled(base, 0.35f);
    bool snoutFarther = view_.toView(toWorld(at)).z > depth;
    if (snoutFarther) drawMesh(snout, at, 0, &dark, 1);
    drawMesh(mesh, {}, 0, nullptr, 0.55f);
    if (!snoutFarther) drawMesh(snout, at, 0, &dark, 1);
  } else {
    drawMesh(mesh, {}, 0, nullptr, 0.55f);
  }
  int pass = sr.shape == Shape::Plane ? kGround : (mesh.solid ? kStanding : kOnGround);
  push(begin, depth, pass);
  if (anim) {
    // The unit's bar just above the model's top, as over a picture.
    Vec3 s = sr.size;
    const Vec3 top[4] = {toWorld({-s.x / 2, s.y / 2, -s.z / 2}), toWorld({s.x / 2, s.y / 2, -s.z / 2}),
                         toWorld({s.x / 2, s.y / 2, s.z / 2}), toWorld({-s.x / 2, s.y / 2, s.z / 2})};
    // The corners are already posed, so the bar follows a stretched or tilted model. This must run
    // before addWorldUi() looks up the shift.
    barAboveShape(*o, toWorld({0, s.y / 2, 0}), top, std::fabs(sc.y));
  }
  if (cellMark && !mesh.faces.empty()) {
    // Its outline is drawn over everything, so the target shows through the figures in front.
    const MeshFace& f = mesh.faces.front();
    SDL_FPoint corner[4];
    int n = 0;
    for (int i = 0; i < f.count && i < 4; ++i) {
      Vec3 v = view_.toView(toWorld(f.points[i]));
      if (v.z < view_.nearZ) break;
      corner[n++] = view_.project(v);
    }
    // If any corner lies before the near plane the loop above stops early, and the outline is left
    // out rather than drawn with a missing side.
    if (n == 4) {
      size_t top = list_.mark();
      SDL_Color edge = toSdl(Color{base.r, base.g, base.b, 0.95f});
      for (int i = 0; i < 4; ++i) {
        SDL_FPoint a = corner[i], b = corner[(i + 1) % 4];
        float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
        if (len < 1) continue;
        // Two pixels to either side of the edge make a line four pixels thick.
        float nx = -dy / len * 2, ny = dx / len * 2;
        SDL_FPoint q[4] = {{a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}, {a.x + nx, a.y + ny}};
        list_.polygon(q, 4, edge);
      }
      // Far items are drawn first, so the near plane's depth puts the outline after standing items
      // beyond it.
      push(top, view_.nearZ, kStanding);
    }
  }

  if (!sr.label.empty()) {
    // The tier badge on the model's chest, facing the camera.
    float size = 0.55f * std::min(std::fabs(sr.size.x * sc.x), std::fabs(sr.size.y * sc.y));
    Color back = scaled(sr.color, 0.45f);
    back.a = 0.9f;
    Vec3 at = anim ? toWorld({0, 0, sr.size.z * 0.5f}) : centre + Vec3{0, std::fabs(sr.size.y * sc.y) / 2 + 0.3f, 0};
    // Slightly nearer than both the model and the badge's own place, so the badge is painted after
    // the model it belongs to.
    addBadge(at, size, toSdl(back), sr.label, std::min(depth, view_.toView(at).z) - 0.01f);
  }
}

void SceneRenderer::addBadge(Vec3 world, float worldSize, SDL_Color back, const std::string& label, float depth) {
  Vec3 v = view_.toView(world);
  if (v.z < view_.nearZ) return;
  SDL_FPoint c = view_.project(v);
  float px = worldSize * view_.pixelsPerUnit(v.z);
  if (px < 3) return;
  size_t begin = list_.mark();
  list_.ellipse(c.x - px / 2, c.y - px / 2, px, px, back);
  TextOp op;
  op.text = label;
  op.pixels = px * 0.72f;
  op.bold = true;
  // The text box is twice as wide as the disc and centred on it, so a longer label can run past
  // the rim instead of being squeezed.
  op.rect = {c.x - px, c.y - px / 2, px * 2, px};
  op.wrap = false;
  list_.text(std::move(op));
  push(begin, depth, kStanding);
}

void SceneRenderer::addLine(const LineRenderer& line) {
  const auto& pts = line.positions();
  if (pts.size() < 2) return;
  size_t begin = list_.mark();
  float depthSum = 0;
  int depthCount = 0;
  SDL_Color col = toSdl(line.color);
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec3 a = view_.toView(pts[i]), b = view_.toView(pts[i + 1]);
    if (a.z < view_.nearZ && b.z < view_.nearZ) continue;
    // Segments wholly behind the near plane were skipped, so at most one end needs moving, and the
    // two depths differ, which keeps the division valid.
    if (a.z < view_.nearZ) a = a + (b - a) * ((view_.nearZ - a.z) / (b.z - a.z));
    if (b.z < view_.nearZ) b = b + (a - b) * ((view_.nearZ - b.z) / (a.z - b.z));
    SDL_FPoint pa = view_.project(a), pb = view_.project(b);
    float dx = pb.x - pa.x, dy = pb.y - pa.y, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-3f) continue;
    float nx = -dy / len, ny = dx / len;
    // Each end gets its own half width, so the line narrows with distance, yet it never gets
    // thinner than one pixel.
    float wa = std::max(1.0f, line.width * view_.pixelsPerUnit(a.z)) / 2, wb = std::max(1.0f, line.width * view_.pixelsPerUnit(b.z)) / 2;
    SDL_FPoint quad[4] = {{pa.x + nx * wa, pa.y + ny * wa}, {pb.x + nx * wb, pb.y + ny * wb}, {pb.x - nx * wb, pb.y - ny * wb}, {pa.x - nx * wa, pa.y - ny * wa}};
    list_.polygon(quad, 4, col);
    depthSum += (a.z + b.z) / 2;
    ++depthCount;
  }
  // The whole line is one item sorted by the mean depth of its drawn segments, so it cannot pass
  // both in front of and behind the same figure.
  if (depthCount) push(begin, depthSum / static_cast<float>(depthCount), kStanding);
}

// Stores no sparks between frames: positions, sizes and colours are worked out anew from the play
// time, play count and object name.
void SceneRenderer::addParticles(const ParticleSystem& ps) {
  constexpr int kSparks = 8;
  const Transform& t = ps.transform();
  Vec3 centre = t.position();
  Vec3 v0 = view_.toView(centre);
  if (v0.z < view_.nearZ) return;
  double cycle = ps.duration > 1e-3 ? ps.duration : 1.0;
  // Time wraps around the duration, so a system playing for 3 seconds with a duration of 2 is at
  // 0.5. Negative time counts as the start.
  float u = static_cast<float>(std::fmod(std::max(ps.time(), 0.0), cycle) / cycle);  // 0..1 through the burst
  float scale = std::fabs(t.lossyScale().y);
  if (scale < 1e-3f) scale = 1;
  const std::string& name = ps.gameObject()->name();
  bool smoke = name.find("smoke") != std::string::npos;
  bool burst = name.find("appear") != std::string::npos && pictures_ && pictures_->has("star");
  bool puffs = smoke && pictures_ && pictures_->has("cloud");
  // Time is not part of the seed, so the directions hold still from frame to frame and change only
  // with the play count.
  uint32_t seed = mix(static_cast<uint32_t>(ps.playCount()) * 7919u + static_cast<uint32_t>(name.size()));
  size_t begin = list_.mark();
  if (name.find("hit") != std::string::npos && pictures_ && pictures_->has("projectile_hit")) {
    // A blow is one burst picture that swells and fades, not a spray of sparks over the figure it
    // hits: in a crowded battle the sparks hid who was fighting whom.
    const float px = 0.75f * scale * (0.7f + 0.5f * u) * view_.pixelsPerUnit(v0.z);
    const SDL_FPoint c = view_.project(v0);
    list_.picture({"projectile_hit", {c.x - px / 2, c.y - px / 2, px, px}, 0, false,
                   SDL_Color{255, 255, 255, static_cast<Uint8>(230 * (1 - u))}});
    push(begin, v0.z - 0.02f, kStanding);
    return;
  }
  for (int i = 0; i < kSparks; ++i) {
    // Directions on a golden-angle spiral over the sphere, turned by the system's seed.
    float k = (static_cast<float>(i) + 0.5f) / kSparks;
    float y = 1 - 2 * k, r = std::sqrt(std::max(0.0f, 1 - y * y));
    float a = static_cast<float>(i) * 2.39996f + static_cast<float>(seed % 628) / 100.0f;
    // Smoke has a height between 0.625 and 1.375, so it always rises; other sparks range from
    // -0.125 to 0.925, mostly upward.
    Vec3 dir{std::cos(a) * r, smoke ? std::fabs(y) + 0.5f : y * 0.6f + 0.4f, std::sin(a) * r};
    float reach = (smoke ? 0.5f : 1.4f) * scale * (0.2f + 0.8f * u);
    Vec3 v = view_.toView(centre + dir * reach);
    if (v.z < view_.nearZ) continue;
    SDL_FPoint p = view_.project(v);
    float size = (smoke ? 0.3f : 0.18f) * scale * (1.2f - u) * view_.pixelsPerUnit(v.z);
    size = std::max(size, 1.5f);
    Color c = sparkColor(name, i);
    c.a *= 1 - u * 0.8f;
    if (burst) {
      // A merge or a new unit bursts in stars.
      float px = size * 3.2f;
      list_.picture({"star", {p.x - px / 2, p.y - px / 2, px, px}, 0, false, SDL_Color{255, 255, 255, static_cast<Uint8>(255 * c.a)}});
      continue;
    }
    if (smoke) {
      // Soft puffs that swell as they fade: a cloud picture, else a disc with a fainter rim.
      float d = size * (1.6f + 1.2f * u);
      SDL_Color col = toSdl(c);
      if (puffs) {
        list_.picture({"cloud", {p.x - d / 2, p.y - d / 2, d, d}, 0, false, SDL_Color{255, 255, 255, col.a}});
      } else {
        list_.ellipse(p.x - d / 2, p.y - d / 2, d, d, SDL_Color{col.r, col.g, col.b, static_cast<Uint8>(col.a / 2)});
        list_.ellipse(p.x - d / 3, p.y - d / 3, d * 2 / 3, d * 2 / 3, col);
      }
      continue;
    }
    list_.rect(p.x - size * 0.75f, p.y - size * 0.75f, size * 1.5f, size * 1.5f, toSdl(c));
  }
  push(begin, v0.z - 0.02f, kStanding);
}

void SceneRenderer::addWorldUi(const RectTransform& rt) {
  const GameObject* o = rt.gameObject();
  const Transform& t = o->transform();
  // The tree hangs at its anchored position in the parent's space and faces the camera.
  Vec3 localAt = t.localPosition() + Vec3{rt.anchoredPosition.x, rt.anchoredPosition.y, 0};
  Vec3 world = t.parent() ? t.parent()->transformPoint(localAt) : localAt;
  // The map is keyed by a unit's root transform, so only UI trees hanging directly under that root
  // are moved.
  if (auto it = uiShift_.find(t.parent()); it != uiShift_.end()) world += it->second;
  Vec3 v = view_.toView(world);
  if (v.z < view_.nearZ) return;
  SDL_FPoint c = view_.project(v);
  Vec3 s = t.lossyScale();
  float ppu = view_.pixelsPerUnit(v.z);
  ScreenMap map{c.x, c.y, ppu * std::fabs(s.x), ppu * std::fabs(s.y)};
  // Coordinates are relative to the pivot, which lands on the projected point: a 100 by 20 tree
  // with a centred pivot starts at -50, -10.
  Rect rect{-rt.sizeDelta.x * rt.pivot.x, -rt.sizeDelta.y * rt.pivot.y, rt.sizeDelta.x, rt.sizeDelta.y};
  size_t begin = list_.mark();
  UiDrawer::drawTree(o, rect, UiSpace{}, map, list_, false);
  // A coin text earned on a hit shows the coin before its number.
  const auto* money = o->name().rfind("money", 0) == 0 ? o->getComponent<Text>() : nullptr;
  if (money && !money->text.empty() && pictures_ && pictures_->has("coin")) {
    float px = static_cast<float>(money->fontSize) * map.ky * 1.1f;
    // The text width is estimated at half of px per character, leaving out a leading dollar sign.
    // For "$25" at px 20 that is 20, so the coin starts 31 pixels left of the centre.
    float textW = static_cast<float>(money->text.size() - (money->text[0] == '$' ? 1 : 0)) * px * 0.5f;
    list_.picture({"coin", {c.x - textW / 2 - px * 1.05f, c.y - px / 2, px, px}, 0, false,
                   SDL_Color{255, 255, 255, static_cast<Uint8>(255 * std::clamp(money->color.a, 0.0f, 1.0f))}});
  }
  // A little nearer than its true depth, and more so than particles, so at the same spot the UI is
  // painted over them.
  push(begin, v.z - 0.05f, kStanding);
}

void SceneRenderer::draw(SDL_Renderer* renderer, TextCache& texts, const CameraView& view, const SceneContents& contents,
                         GeometryBatch& out, PictureCache* pictures) {
  view_ = view;
  pictures_ = pictures;
  list_.clear();
  list_.usePictures(pictures);
  list_.setScreen(view.width, view.height);
  items_.clear();
  uiShift_.clear();
  figures_.clear();
  ground_.reset();
  for (const ShapeRenderer* s : contents.shapes) addShape(*s);
  for (const LineRenderer* l : contents.lines) addLine(*l);
  for (const ParticleSystem* p : contents.particles) addParticles(*p);
  for (const RectTransform* r : contents.worldUi) addWorldUi(*r);
  // Passes come first, so depth only decides between items of the same pass; a far standing figure
  // still covers the ground marks near the camera.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.pass != b.pass) return a.pass < b.pass;
    if (a.depth != b.depth) return a.depth > b.depth;  // far first
    return a.order < b.order;
  });
  for (const Item& it : items_)
    if (it.pass != kHeld) list_.play(renderer, texts, it.begin, it.end, out, pictures);
  out.flush(renderer);
}

// Replays ranges that the last draw() left in items_ and list_, so it must follow that call and
// come before the next one, which clears both. Calling it after the HUD puts the held unit on top.
void SceneRenderer::drawHeld(SDL_Renderer* renderer, TextCache& texts, GeometryBatch& out, PictureCache* pictures) {
  for (const Item& it : items_)
    if (it.pass == kHeld) list_.play(renderer, texts, it.begin, it.end, out, pictures);
  out.flush(renderer);
}

}  // namespace app
