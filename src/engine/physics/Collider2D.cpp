/*
 * Supplies the 2-D colliders' registration, placement and overlap test. A new collider joins the
 * current engine's 2-D world, whose step asks it for a world shape, leaves out shapes that are not
 * finite and hands the rest to overlap2D in pairs. Positions come from either the canvas layout or
 * the world transform.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Shape2D::finite() const {
  return std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(half.x) && std::isfinite(half.y) &&
         std::isfinite(radius);
}

bool overlap2D(const Shape2D& a, const Shape2D& b) {
  using K = Shape2D::Kind;
  if (a.kind == K::Box && b.kind == K::Box)
    return std::fabs(a.center.x - b.center.x) <= a.half.x + b.half.x &&
           std::fabs(a.center.y - b.center.y) <= a.half.y + b.half.y;
  if (a.kind == K::Circle && b.kind == K::Circle) {
    Vec2 d = a.center - b.center;
    float r = a.radius + b.radius;
    return d.x * d.x + d.y * d.y <= r * r;
  }
  const Shape2D& c = a.kind == K::Circle ? a : b;
  const Shape2D& box = a.kind == K::Circle ? b : a;
  // The clamp gives the box point nearest the circle's centre. With a box at 0 of half size 1 and
  // a circle of radius 1 at (2, 0), that point is (1, 0): the squared distance 1 equals the
  // squared radius, so they touch.
  float qx = std::clamp(c.center.x, box.center.x - box.half.x, box.center.x + box.half.x);
  float qy = std::clamp(c.center.y, box.center.y - box.half.y, box.center.y + box.half.y);
  float dx = c.center.x - qx, dy = c.center.y - qy;
  return dx * dx + dy * dy <= c.radius * c.radius;
}

Collider2D::Collider2D() {
  if (Engine* e = Engine::current()) e->physics().world2D().add(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return gameObject() ? gameObject()->getComponentInParent<Rigidbody2D>() : nullptr;
}

void Collider2D::placement(Vec2& position, Vec2& scale) const {
  const GameObject* o = gameObject();
  if (auto* rt = o->getComponent<RectTransform>()) {
    UiLayout l = computeUiLayout(o);
    // A RectTransform outside a canvas falls through to the world position.
    if (l.underCanvas) {
      Vec2 pivot{l.rect.x + l.rect.w * rt->pivot.x, l.rect.y + l.rect.h * rt->pivot.y};
      Vec3 ls = transform().localScale();
      position = l.space.apply(pivot);
      scale = {l.space.scale.x * ls.x, l.space.scale.y * ls.y};
      return;
    }
  }
  Vec3 p = transform().position();
  Vec3 s = transform().lossyScale();
  position = {p.x, p.y};
  scale = {s.x, s.y};
}

}  // namespace engine
