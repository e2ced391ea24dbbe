// World values of transforms and the activity in the hierarchy are cached; every change of an
// object or of its ancestors, and every change of parent, must show in the whole subtree at once,
// world values with exactly the floats that walking the parent chain from the local values gives.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "EngineFixture.h"
#include "engine/scene/GameObject.h"

using namespace engine;

namespace {

// World-space result of walk(), held as plain values so that one walk can be compared with the
// three world getters of a Transform.
struct Walked {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

// The uncached reference: the chain walked from the local values.
Walked walk(const Transform& t) {
  // A root has no parent to apply, so its local values already are its world values. This ends the
  // recursion; everything below is built on the way back down from here.
  if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  Walked p = walk(*t.parent());
  // The offset is first scaled by the parent's world scale, then turned by its rotation, then
  // added to its position. A parent at x = 3 with scale 2 puts a child at local x = 1 at 3 + 2 * 1
  // = 5. The rotation is normalized at each level, not once at the end: the results are compared
  // without tolerance, so a different order or number of float operations could fail the test.
  return {p.position + p.rotation * Vec3::scale(p.scale, t.localPosition()), (p.rotation * t.localRotation()).normalized(),
          Vec3::scale(p.scale, t.localScale())};
}

void expectMatches(const Transform& t, const std::string& step) {
  Walked w = walk(t);
  EXPECT_EQ(t.position(), w.position) << step << ": " << t.gameObject()->name();
  EXPECT_EQ(t.lossyScale(), w.scale) << step << ": " << t.gameObject()->name();
  Quat r = t.rotation();
  // Compared component by component without a tolerance, so q and -q count as different here
  // although they describe the same turn.
  EXPECT_TRUE(r.x == w.rotation.x && r.y == w.rotation.y && r.z == w.rotation.z && r.w == w.rotation.w)
      << step << ": " << t.gameObject()->name();
}

class TransformCacheTest : public EngineTest {};

// The steps run on one hierarchy and build on each other, so their order matters: "old parent no
// longer moves it" tests something only because c was under d and has just gone back to b. After
// each step all five objects are checked, also those the change must leave alone.
TEST_F(TransformCacheTest, WorldValuesFollowEveryChangeOfSelfOrAncestors) {
  // a -> b -> c -> e, and a second root d.
  GameObject* a = GameObject::create("a");
  GameObject* b = GameObject::create("b", &a->transform());
  GameObject* c = GameObject::create("c", &b->transform());
  GameObject* e = GameObject::create("e", &c->transform());
  GameObject* d = GameObject::create("d");
  std::vector<GameObject*> all{a, b, c, e, d};
  for (GameObject* o : all) o->transform().setLocalPosition({1, 2, 3});

  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // c takes e along when it moves from b to d, back to b, and then to the top level; e finally
  // leaves c for a. The lambdas capture by reference and run inside the loop below, while the
  // pointers are still in scope.
  const Step steps[] = {
      {"root moved", [&] { a->transform().setLocalPosition({5, -1, 2}); }},
      {"root scaled", [&] { a->transform().setLocalScale({2, 0.5f, 3}); }},
      {"root rotated", [&] { a->transform().setLocalEulerAngles({0, 90, 0}); }},
      {"middle rotated by a delta", [&] { b->transform().rotate({30, 0, 10}); }},
      {"middle placed in world space", [&] { b->transform().setPosition({-4, 4, 0}); }},
      {"leaf's parent turned in world space", [&] { c->transform().setRotation(Quat::euler({0, 0, 45})); }},
      {"parent looks at a point", [&] { c->transform().lookAt({10, 0, 10}); }},
      {"root translated", [&] { a->transform().translate({0, 3, 0}); }},
      {"subtree moved under another root, world kept", [&] { c->transform().setParent(&d->transform()); }},
      {"new parent moved", [&] { d->transform().setLocalPosition({-7, 0, 1}); }},
      {"new parent scaled", [&] { d->transform().setLocalScale({0.25f, 4, 1}); }},
      {"reparented, local kept", [&] { c->transform().setParent(&b->transform(), false); }},
      {"old parent no longer moves it", [&] { d->transform().setLocalPosition({100, 100, 100}); }},
      {"made a root", [&] { c->transform().setParent(nullptr); }},
      {"leaf reparented to the root", [&] { e->transform().setParent(&a->transform(), false); }},
      {"root rotated again", [&] { a->transform().setLocalRotation(Quat::euler({10, 20, 30})); }},
  };
  // Picks what is read before a change: step 0 reads every object, step 1 the rotation of e alone,
  // step 2 nothing, step 3 every object again.
  int i = 0;
  for (const Step& s : steps) {
    // Read some or all world values first, so the change meets caches that are fresh, partly
    // fresh (only the chain of one leaf) or stale.
    switch (i++ % 3) {
      case 0: for (GameObject* o : all) (void)o->transform().position(); break;
      // Reading the leaf needs its whole parent chain: e, c, b, a in step 1, but e, c, d in step
      // 10, where c is under d.
      case 1: (void)e->transform().rotation(); break;
      default: break;
    }
    s.change();
    for (GameObject* o : all) expectMatches(o->transform(), s.name);
  }
}

// Moves and reads in every order: an object moved again after only it was read (units pushed
// apart from several neighbours in one step), a child read between two moves of its parent, and
// so on. Each read must give the walked values.
TEST_F(TransformCacheTest, InterleavedMovesAndReadsAlwaysGiveTheWalkedValues) {
  // root -> {a -> {a1, a2 -> a21}, b}
  GameObject* root = GameObject::create("root");
  GameObject* a = GameObject::create("a", &root->transform());
  GameObject* a1 = GameObject::create("a1", &a->transform());
  GameObject* a2 = GameObject::create("a2", &a->transform());
  GameObject* a21 = GameObject::create("a21", &a2->transform());
  GameObject* b = GameObject::create("b", &root->transform());
  std::vector<GameObject*> all{root, a, a1, a2, a21, b};
  root->transform().setLocalEulerAngles({0, 30, 0});
  uint32_t state = 12345;
  auto next = [&](uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  for (int i = 0; i < 3000; ++i) {
    GameObject* o = all[next(static_cast<uint32_t>(all.size()))];
    const float f = static_cast<float>(next(100)) * 0.1f - 5;
    switch (next(4)) {
      case 0: o->transform().translate({f, 0, -f}); break;
      case 1: o->transform().setLocalPosition({f, 1, 2}); break;
      case 2: o->transform().rotate({0, f, 0}); break;
      default: expectMatches(o->transform(), "read " + std::to_string(i)); break;
    }
    if (HasFailure()) return;
  }
}

// The parent's world position is read before the child exists, so the child joins a parent that
// has already answered once and must still take its offset into account.
TEST_F(TransformCacheTest, ChildCreatedUnderAMovedParentStartsFromItsWorldValues) {
  GameObject* p = GameObject::create("p");
  p->transform().setLocalPosition({3, 0, 0});
  (void)p->transform().position();
  GameObject* child = GameObject::create("child", &p->transform());
  child->transform().setLocalPosition({1, 0, 0});
  EXPECT_EQ(child->transform().position(), (Vec3{4, 0, 0}));
  // The child's own local values stay untouched; its world x goes from 3 + 1 = 4 to 3 + 2 * 1 = 5
  // through the parent's scale alone.
  p->transform().setLocalScale({2, 2, 2});
  EXPECT_EQ(child->transform().position(), (Vec3{5, 0, 0}));
}

// No step calls setActive on c, so whatever changes for c comes from its ancestors or from a new
// parent.
TEST_F(TransformCacheTest, ActivityInTheHierarchyFollowsAncestorsAndReparenting) {
  GameObject* a = GameObject::create("a");
  GameObject* b = GameObject::create("b", &a->transform());
  GameObject* c = GameObject::create("c", &b->transform());
  GameObject* d = GameObject::create("d");
  std::vector<GameObject*> all{a, b, c, d};
  // The uncached reference for activity: an object is active in the hierarchy when its own flag
  // and those of all its ancestors are set. The walk includes the object itself and stops at the
  // first flag that is off.
  auto walked = [](const GameObject* o) {
    for (const Transform* t = &o->transform(); t; t = t->parent())
      if (!t->gameObject()->activeSelf()) return false;
    return true;
  };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  // Switching a back on must not revive b, whose own flag went off in the step before, nor c below
  // it. Later c returns under b while b is still off, and becomes active again once b is switched
  // on.
  const Step steps[] = {
      {"root off", [&] { a->setActive(false); }},
      {"middle off under an inactive root", [&] { b->setActive(false); }},
      {"root on, middle still off", [&] { a->setActive(true); }},
      {"leaf moved to an active root", [&] { c->transform().setParent(&d->transform()); }},
      {"new root off", [&] { d->setActive(false); }},
      {"leaf moved back under the inactive middle", [&] { c->transform().setParent(&b->transform(), false); }},
      {"middle on", [&] { b->setActive(true); }},
      {"leaf made a root", [&] { c->transform().setParent(nullptr); }},
  };
  for (const Step& s : steps) {
    // Asking every object first gives the change an earlier answer to invalidate; without it a
    // stale value could go unnoticed.
    for (GameObject* o : all) (void)o->activeInHierarchy();
    s.change();
    for (GameObject* o : all) EXPECT_EQ(o->activeInHierarchy(), walked(o)) << s.name << ": " << o->name();
  }
}

}  // namespace
