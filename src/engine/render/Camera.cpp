/*
 * Picks the camera in use and converts between screen pixels and world space for its perspective
 * view. Both screen-to-world calls turn one shared view-space direction by the transform's
 * rotation; the world-to-screen call inverts that same mapping, lens shift included, so the two
 * formulas must change together. Screen size is read from the running engine on each call.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

Camera* Camera::main() {
  // Every camera, active or not, in creation order; looked for again only when the hierarchy's
  // structure changed, since this is asked for every pointer event and frame drawn.
  static std::vector<Ref<Camera>> cameras;
  static uint64_t version = ~uint64_t{0};
  if (version != GameObject::structureVersion()) {
    cameras.clear();
    for (Camera* c : GameObject::findObjectsOfType<Camera>(true)) cameras.emplace_back(c);
    version = GameObject::structureVersion();
  }
  Camera* fallback = nullptr;
  for (const Ref<Camera>& ref : cameras) {
    Camera* c = ref.get();
    // Tested on every call, since the cached list also holds inactive and disabled cameras.
    if (!c || c->gameObject()->destroyPending() || !c->gameObject()->activeInHierarchy() || !c->enabled()) continue;
    if (c->gameObject()->compareTag("MainCamera")) return c;
    if (!fallback) fallback = c;
  }
  return fallback;
}

float Camera::aspect() const {
  Engine& e = Engine::instance();
  return static_cast<float>(e.screenWidth()) / static_cast<float>(e.screenHeight());
}

// Left unnormalized with z = 1, so multiplying by a depth measures along forward, not along the
// ray. At 60 degrees on 800x600 without shift, pixel (800, 300) gives about (0.77, 0, 1).
static Vec3 viewDirection(const Camera& cam, Vec2 screen) {
  Engine& e = Engine::instance();
  float nx = 2.0f * (screen.x - cam.lensShift.x) / static_cast<float>(e.screenWidth()) - 1.0f;
  float ny = 1.0f - 2.0f * (screen.y - cam.lensShift.y) / static_cast<float>(e.screenHeight());
  float t = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
  return Vec3{nx * t * cam.aspect(), ny * t, 1.0f};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Transform& tr = transform();
  Vec3 dir = tr.rotation() * viewDirection(*this, screen);
  return Ray{tr.position(), dir.normalized()};
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen, float depth) const {
  const Transform& tr = transform();
  return tr.position() + tr.rotation() * (viewDirection(*this, screen) * depth);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Transform& tr = transform();
  Vec3 p = tr.rotation().inverse() * (world - tr.position());
  Engine& e = Engine::instance();
  float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
  // Keeps the divisions finite for points in the camera's own plane; the returned z is still the
  // raw p.z.
  float z = std::fabs(p.z) > 1e-6f ? p.z : 1e-6f;
  float nx = p.x / (z * t * aspect());
  float ny = p.y / (z * t);
  return {(nx + 1.0f) * 0.5f * static_cast<float>(e.screenWidth()) + lensShift.x,
          (1.0f - ny) * 0.5f * static_cast<float>(e.screenHeight()) + lensShift.y, p.z};
}

}  // namespace engine
