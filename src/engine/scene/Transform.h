#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values are derived
// from the parent chain and cached: any local change of this transform or an ancestor, and any
// change of parent, marks the subtree stale, and the next read recomputes only the stale chain.
// The cached values are the same floats the uncached walk would give, so results do not drift.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Hierarchy. setParent keeps the world position, rotation and scale unless told otherwise.
  Transform* parent() const { return parent_; }
  void setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* getChild(int index) const;
  int siblingIndex() const;
  void setAsLastSibling();
  void setAsFirstSibling();
  // Direct child by name, or a path "a/b/c" of names below this transform; nullptr when absent.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform* other) const;
  Transform* root();

  // Local values.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    invalidate();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q.normalized();
    invalidate();
  }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalEulerAngles(Vec3 e) {
    localRotation_ = Quat::euler(e);
    invalidate();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    invalidate();
  }

  // World values.
  Vec3 position() const { return world().position; }
  void setPosition(Vec3 p);
  Quat rotation() const { return world().rotation; }
  void setRotation(Quat q);
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
  Vec3 lossyScale() const { return world().scale; }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  void rotate(Vec3 eulerDelta) { setLocalRotation(localRotation_ * Quat::euler(eulerDelta)); }
  void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

  // Counts changes of local values and parents of every transform: a front end that sees it
  // unchanged knows that nothing has moved.
  static uint64_t changeCount() { return changes_; }

 private:
  friend class GameObject;
  friend class Engine;
  void detachChild(Transform* child);

  struct World {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  static inline uint64_t changes_ = 0;
  // Cached world values, recomputed from the parent's when stale.
  const World& world() const {
    if (stale_) refresh();
    return world_;
  }
  void refresh() const;
  // Marks this subtree stale. A stale transform's descendants are all stale (a transform is only
  // refreshed after its ancestors), so the walk stops at the first stale one.
  void invalidate() {
    ++changes_;
    if (!stale_) invalidateSubtree();
  }
  void invalidateSubtree();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_ = Vec3::one();
  mutable World world_{};
  mutable bool stale_ = true;
  // Every child is stale: set when the subtree is marked, cleared when a child refreshes. A
  // transform moved several times in a frame (pushed apart from each of its neighbours) walks
  // its children only the first time.
  bool childrenStale_ = true;
};

}  // namespace engine
