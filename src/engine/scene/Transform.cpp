/*
 * Maintains the parent and child links and converts between local and world values. World values
 * are cached: a change marks the subtree stale, and refresh later rebuilds one transform from its
 * parent's world values. Relinking in setParent also affects the owner's activity, so it resets
 * that cache and reports the change to the owner last.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::getChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  s.push_back(this);
}

void Transform::setAsFirstSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  std::erase(s, this);
  s.insert(s.begin(), this);
}

// For "A/B" the first pass finds child A, the second looks for B under it. The first sibling with
// a matching name is taken, with no return to a later namesake. An empty path gives this
// transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->owner_->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// True for the transform itself too, which is how setParent refuses to make it its own parent.
bool Transform::isChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::detachChild(Transform* child) { std::erase(children_, child); }

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(this)) return;  // would make a cycle
  // World values and activity are read before the links change; afterwards they would be worked
  // out against the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool wasActive = owner_->activeInHierarchy();
  if (parent_) parent_->detachChild(this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  invalidate();
  owner_->forgetActiveInHierarchy();
  GameObject::structureChanged();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
    Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
    auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
    // World scale 6 under a parent scale of 2 gives local 3. A parent scale near zero leaves the
    // world value undivided.
    setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
  }
  // Last, because hooks may run here and should find the links and pose settled.
  owner_->hierarchyActivityChanged(wasActive);
}

void Transform::refresh() const {
  // The same expressions as walking the chain: parent's point transform, rotation product, scale product.
  if (parent_) {
    const World& p = parent_->world();
    // This child is about to be fresh, so the parent's next invalidation must walk its children
    // again.
    parent_->childrenStale_ = false;
    // With the parent at x 10, scale 2 and no rotation, local x 1 lands at 12.
    world_.position = p.position + p.rotation * Vec3::scale(p.scale, localPosition_);
    world_.rotation = (p.rotation * localRotation_).normalized();
    world_.scale = Vec3::scale(p.scale, localScale_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  stale_ = false;
}

void Transform::invalidateSubtree() {
  stale_ = true;
  // No child was refreshed since the last walk, so the levels below are already stale.
  if (childrenStale_) return;
  childrenStale_ = true;
  for (Transform* c : children_)
    if (!c->stale_) c->invalidateSubtree();
}

void Transform::setPosition(Vec3 p) { setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p); }

void Transform::setRotation(Quat q) {
  setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

Vec3 Transform::transformPoint(Vec3 local) const { return position() + rotation() * Vec3::scale(lossyScale(), local); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  // Undoes transformPoint in reverse order: position, rotation, then scale.
  Vec3 d = rotation().inverse() * (world - position());
  Vec3 s = lossyScale();
  auto div = [](float a, float b) { return std::fabs(b) > 1e-8f ? a / b : a; };
  return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 d = worldTarget - position();
  // A target closer than about a millionth of a unit gives no usable direction, so the rotation is
  // kept.
  if (d.sqrMagnitude() < 1e-12f) return;
  setRotation(Quat::lookRotation(d, up));
}

}  // namespace engine
