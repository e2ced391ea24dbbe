/*
 * Checks 3D contacts from detection through reports to the push that separates bodies. Helpers
 * build objects with a collider, a chosen kind of body and a probe, which appends lines of the
 * form "receiver event other" to a shared log. Tests run frames or advance time, then take the log
 * and compare it with the exact lines expected, so both the content and the order of reports
 * matter. In the codes, CE, CS and CX are enter, stay and exit of a collision, and TE, TS and TX
 * the same for a trigger.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "PhysicsProbe.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace physics_test;
using Strings = std::vector<std::string>;

class PhysicsTest : public EngineTest {
 protected:
  // The log lives outside the fixture, so lines of an earlier test would otherwise show up in this
  // one.
  PhysicsTest() { log().clear(); }
  // Hands over the lines gathered since the last call and empties the log, so that successive
  // checks in one test do not see each other's reports.
  Strings take() {
    Strings out = log();
    log().clear();
    return out;
  }
};

TEST_F(PhysicsTest, ContactEntersStaysAndExitsWithTheOtherSidesData) {
  GameObject* a = sphere("a", {0, 0, 0}, 0.5f, Body::Kinematic);
  // Centres 0.9 apart with radii adding up to 1.0 overlap by 0.1. One body in the pair is enough
  // for reports on both sides.
  GameObject* b = sphere("b", {0.9f, 0, 0}, 0.5f, Body::None);
  std::vector<Collision> seenByA, seenByB;
  a->getComponent<ContactProbe>()->onEnter = [&](const Collision& c) { seenByA.push_back(c); };
  b->getComponent<ContactProbe>()->onEnter = [&](const Collision& c) { seenByB.push_back(c); };

  frames(1);
  // The frame that begins a contact already reports a stay, after both sides have heard the enter.
  EXPECT_EQ(take(), (Strings{"a CE b", "b CE a", "a CS b", "b CS a"}));
  ASSERT_EQ(seenByA.size(), 1u);
  ASSERT_EQ(seenByB.size(), 1u);
  EXPECT_EQ(seenByA[0].collider, b->getComponent<Collider>());
  EXPECT_EQ(seenByA[0].rigidbody, nullptr);
  EXPECT_EQ(seenByA[0].transform, &b->transform());
  EXPECT_EQ(seenByB[0].rigidbody, a->getComponent<Rigidbody>());
  // Along x, a reaches to 0.5 and b begins at 0.4; the contact point is midway, at 0.45.
  EXPECT_TRUE(approx(seenByA[0].point, {0.45f, 0, 0}));
  EXPECT_TRUE(approx(seenByA[0].normal, {-1, 0, 0})) << "from the other side toward the receiver";
  EXPECT_TRUE(approx(a->transform().position(), Vec3{})) << "a kinematic body is not pushed";

  frames(1);
  EXPECT_EQ(take(), (Strings{"a CS b", "b CS a"}));
  a->transform().setPosition({-5, 0, 0});
  // The second frame shows that the exit is not repeated.
  frames(2);
  EXPECT_EQ(take(), (Strings{"a CX b", "b CX a"}));
  EXPECT_EQ(eng().physics().contactCount(), 0u);
}

TEST_F(PhysicsTest, PairsWithoutABodyOrOfOneBodyNeverTouch) {
  // These two overlap and one is a trigger, but neither has a body, so the pair is ignored.
  sphere("s1", {0, 0, 0}, 0.5f, Body::None);
  sphere("s2", {0.5f, 0, 0}, 0.5f, Body::None)->getComponent<Collider>()->isTrigger = true;
  GameObject* unit = sphere("unit", {10, 0, 0}, 0.5f, Body::Dynamic);
  unit->addComponent<BoxCollider>();  // a second collider of the same body
  frames(2);
  EXPECT_TRUE(take().empty());
}

TEST_F(PhysicsTest, LeavingThePairReportsExitOnce) {
  enum class Leave { DisableCollider, Deactivate, Destroy, DestroyImmediate };
  struct Case {
    Leave how;
    Strings expected;
  };
  const Case cases[] = {
      {Leave::DisableCollider, {"a CX b", "b CX a"}},  // b's object is still active and hears it
      {Leave::Deactivate, {"a CX b"}},
      {Leave::Destroy, {"a CX b"}},
      {Leave::DestroyImmediate, {"a CX null"}},  // b is gone: the exit carries no other side
  };
  // Each round builds its own touching pair, breaks the contact in one way and compares the exits
  // heard.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.how));
    GameObject* a = sphere("a", {0, 0, 0}, 0.5f, Body::Kinematic);
    GameObject* b = sphere("b", {0.5f, 0, 0}, 0.5f, Body::None);
    frames(1);
    // Drops the enter and stay lines, leaving just what follows the break.
    log().clear();
    switch (c.how) {
      case Leave::DisableCollider: b->getComponent<Collider>()->setEnabled(false); break;
      case Leave::Deactivate: b->setActive(false); break;
      // After this call the exit can still name b, while after the immediate variant it reads
      // null.
      case Leave::Destroy: destroy(b); break;
      case Leave::DestroyImmediate: destroyImmediate(b); break;
    }
    frames(2);
    EXPECT_EQ(take(), c.expected);
    destroyImmediate(a);
    // The two destroy cases have already removed b; destroying it again here would use a dangling
    // pointer.
    if (c.how == Leave::DisableCollider || c.how == Leave::Deactivate) destroyImmediate(b);
    // Lets this frame pass before clearing, so that reports caused by the clean-up do not reach
    // the next case.
    frames(1);
    log().clear();
  }
}

TEST_F(PhysicsTest, HookThatFreesTheOtherSideDuringReportsIsSafe) {
  GameObject* a = sphere("a", {0, 0, 0}, 0.5f, Body::Kinematic);
  GameObject* b = sphere("b", {0.5f, 0, 0}, 0.5f, Body::Kinematic);
  // Frees b from inside a's enter hook, while reports of the same pair are still due. b logs
  // nothing, and a still gets its stay and, a frame later, its exit, both without another side.
  a->getComponent<ContactProbe>()->onEnter = [b](const Collision&) { destroyImmediate(b); };
  frames(1);
  EXPECT_EQ(take(), (Strings{"a CE b", "a CS null"}));
  frames(1);
  EXPECT_EQ(take(), (Strings{"a CX null"}));
}

TEST_F(PhysicsTest, ChildColliderReportsToItsOwnAndItsBodysObject) {
  GameObject* unit = GameObject::create("unit");
  unit->addComponent<Rigidbody>()->isKinematic = true;
  unit->addComponent<ContactProbe>();
  // The hitbox has a collider but no body of its own, so it belongs to the body of its parent.
  // Contacts are reported to both objects, the collider's own first.
  GameObject* hitbox = GameObject::create("hitbox", &unit->transform());
  hitbox->addComponent<SphereCollider>();
  hitbox->addComponent<ContactProbe>();
  sphere("wall", {0.8f, 0, 0}, 0.5f, Body::None);
  frames(1);
  EXPECT_EQ(take(), (Strings{"hitbox CE wall", "unit CE wall", "wall CE unit", "hitbox CS wall", "unit CS wall",
                             "wall CS unit"}))
      << "the wall sees the body's object";
}

TEST_F(PhysicsTest, TriggerEntersOnceWhileAMovingBodyPassesThrough) {
  GameObject* shot = sphere("shot", {-2, 0, 0}, 0.25f, Body::Dynamic);
  shot->getComponent<Collider>()->isTrigger = true;
  // At 6 units per second the shot goes from -2 to 4 in one second. It overlaps the wall while its
  // centre is within 0.5 + 0.25 of the origin, a stretch of 1.5 units or 0.25 seconds, which
  // leaves ample room for the five stays asked for below.
  shot->getComponent<Rigidbody>()->velocity = {6, 0, 0};
  box("wall", {0, 0, 0}, {1, 1, 1}, Body::None);
  advance(1.0);
  Strings l = take();
  EXPECT_EQ(std::count(l.begin(), l.end(), "shot TE wall"), 1);
  EXPECT_EQ(std::count(l.begin(), l.end(), "wall TE shot"), 1);
  EXPECT_EQ(std::count(l.begin(), l.end(), "shot TX wall"), 1);
  EXPECT_GE(std::count(l.begin(), l.end(), "shot TS wall"), 5);
  // Collision codes begin with C, so this proves that a pair with a trigger sends no collision
  // reports.
  EXPECT_EQ(std::count_if(l.begin(), l.end(), [](const std::string& s) { return s.find(" C") != std::string::npos; }), 0);
  EXPECT_TRUE(approx(shot->transform().position(), {4, 0, 0}, 1e-3f)) << "a trigger is never pushed";
}

TEST_F(PhysicsTest, VelocityMovesBodiesExceptOnFrozenAxes) {
  // Frozen position axes hold the body still on those axes alone, frozen rotation leaves movement
  // untouched, and a kinematic body ignores its velocity.
  struct Case {
    RigidbodyConstraints constraints;
    bool kinematic;
    Vec3 expected;
  };
  const Case cases[] = {
      {RigidbodyConstraints::None, false, {1, 2, 3}},
      {RigidbodyConstraints::FreezePositionY, false, {1, 0, 3}},
      {RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ, false, {1, 2, 3}},
      {RigidbodyConstraints::FreezePosition, false, {0, 0, 0}},
      {RigidbodyConstraints::None, true, {0, 0, 0}},
  };
  std::vector<Rigidbody*> bodies;
  for (const Case& c : cases) {
    Rigidbody* rb = GameObject::create("body")->addComponent<Rigidbody>();
    rb->constraints = c.constraints;
    rb->isKinematic = c.kinematic;
    rb->velocity = {1, 2, 3};
    bodies.push_back(rb);
  }
  // After one second a free axis has moved by exactly its velocity, so the expected positions
  // repeat 1, 2 and 3. The free y of 2 also shows that no fall is added.
  advance(1.0);
  for (size_t i = 0; i < bodies.size(); ++i)
    EXPECT_TRUE(approx(bodies[i]->transform().position(), cases[i].expected, 1e-3f)) << "case " << i;
}

TEST_F(PhysicsTest, OverlapIsPushedApartByMassAndConstraints) {
  struct Case {
    Body bodyB;
    float massA, massB;
    RigidbodyConstraints frozenA;
    float expectedA, expectedB;  // x after one step; they start 0.6 apart with radii 0.5 (0.4 deep)
  };
  // Each body takes a share of the 0.4 overlap in proportion to the other's mass. With masses 1
  // and 3, a moves 0.4 * 3/4 = 0.3 to -0.3 and b moves 0.1 to 0.7. A side that cannot move leaves
  // the whole 0.4 to the other, and if neither can move, the overlap stays.
  const Case cases[] = {
      {Body::Dynamic, 1, 1, RigidbodyConstraints::None, -0.2f, 0.8f},
      {Body::Dynamic, 1, 3, RigidbodyConstraints::None, -0.3f, 0.7f},
      {Body::Kinematic, 1, 1, RigidbodyConstraints::None, -0.4f, 0.6f},
      {Body::None, 1, 1, RigidbodyConstraints::None, -0.4f, 0.6f},
      {Body::Dynamic, 1, 1, RigidbodyConstraints::FreezePositionX, 0.0f, 1.0f},
      {Body::Kinematic, 1, 1, RigidbodyConstraints::FreezePositionX, 0.0f, 0.6f},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    float z = 10.0f * static_cast<float>(i);  // each case on its own row
    GameObject* a = sphere("a", {0, 0, z}, 0.5f, Body::Dynamic);
    a->getComponent<Rigidbody>()->mass = c.massA;
    a->getComponent<Rigidbody>()->constraints = c.frozenA;
    GameObject* b = sphere("b", {0.6f, 0, z}, 0.5f, c.bodyB);
    // In the case without a body there is no mass to set.
    if (auto* rb = b->getComponent<Rigidbody>()) rb->mass = c.massB;
    frames(1);
    EXPECT_NEAR(a->transform().position().x, c.expectedA, 1e-4f) << "case " << i;
    EXPECT_NEAR(b->transform().position().x, c.expectedB, 1e-4f) << "case " << i;
  }
}

namespace {
// Walks by setting its position directly in Update, not through velocity, so nothing but the push
// of the physics step can hold it back.
struct Walker : Component {
  Ref<GameObject> target;
  float speed = 3;
  void Update() override {
    // The target is tested each frame, so a walker without one stands still.
    if (!target) return;
    Vec3 to = target->transform().position();
    transform().setPosition(Vec3::moveTowards(transform().position(), to, speed * static_cast<float>(Time::deltaTime())));
  }
};
}  // namespace

TEST_F(PhysicsTest, WalkerStopsAtContactAndStaysInContact) {
  GameObject* enemy = sphere("enemy", {0, 0, 5}, 0.5f, Body::Kinematic);
  GameObject* ally = sphere("ally", {0, 0, 0}, 0.5f, Body::Dynamic);
  ally->addComponent<Walker>()->target = enemy;
  advance(3.0);
  // The sum of both radii: the push undoes each step into the enemy, and as the enemy is kinematic
  // the walker takes all of it.
  EXPECT_NEAR(Vec3::distance(ally->transform().position(), enemy->transform().position()), 1.0f, 1e-3f);
  Strings l = take();
  // Contact begins once 4 of the 5 units are walked (frame 80 of 180); from then on one stay per
  // frame on each side and never an exit: the walker leans on the enemy.
  EXPECT_EQ(std::count(l.begin(), l.end(), "ally CE enemy"), 1);
  // At 3 units per second a frame covers 0.05, so 4 units take 80 frames. Frames 80 to 180, both
  // included, give 101 stays.
  EXPECT_EQ(std::count(l.begin(), l.end(), "ally CS enemy"), 101);
  EXPECT_EQ(std::count(l.begin(), l.end(), "enemy CS ally"), 101);
  EXPECT_EQ(std::count(l.begin(), l.end(), "ally CX enemy"), 0);
}

namespace {
// A sphere collider of some other allocation size, so that it comes from another size class.
template <int N>
struct PaddedSphere : SphereCollider {
  // Takes up room only; its size decides which size class serves the object.
  char pad[N] = {};
};
using MakeCollider = Collider* (*)(GameObject*);
// Fixing N at compile time gives every size a function of the same signature, so they can stand in
// one table.
template <int N>
Collider* makePadded(GameObject* o) {
  return o->addComponent<PaddedSphere<N>>();
}

// Builds pairs of touching units, the later ones further left, so that neither position nor
// (with `scramble`) memory addresses follow creation order. Returns the reports of one frame.
Strings runPairs(std::unique_ptr<Engine>& engine, bool scramble, bool* addressesOutOfOrder = nullptr) {
  Engine::Config cfg;
  cfg.rethrowErrors = true;
  // Destroys the old engine before building the new one; assignment alone would have both alive
  // for a moment. The log is cleared afterwards, so lines written during teardown are dropped too.
  engine.reset();
  engine = std::make_unique<Engine>(cfg);
  log().clear();
  // The sanitizer's allocator keeps freed memory aside, but serves each size class from its own
  // region, lower for smaller sizes; the plain allocator hands freed memory to the next request.
#ifdef __SANITIZE_ADDRESS__
  const MakeCollider shrinking[] = {makePadded<960>, makePadded<832>, makePadded<704>, makePadded<576>,
                                    makePadded<448>, makePadded<320>, makePadded<192>, makePadded<64>};
#endif
  std::vector<GameObject*> spacers;
  std::vector<Collider*> colliders;
  for (int i = 0; i < 8; ++i) {
    float x = -3.0f * static_cast<float>(i);
    for (int k = 0; k < 2; ++k) {
      if (scramble) {
        // Makes and frees 3 to 6 objects before each unit, the number changing with (i + k) % 4,
        // so that freed blocks are handed out again in an order unlike that of creation.
        for (int j = 0; j < 3 + (i + k) % 4; ++j) spacers.push_back(GameObject::create("spacer"));
        for (GameObject* s : spacers) destroyImmediate(s);
        spacers.clear();
      }
      GameObject* o = GameObject::create((k == 0 ? "u" : "v") + std::to_string(i));
      // Unit u of pair i stands at -3i and v 0.8 to its right. Pair 1 is thus at -3 and -2.2,
      // clear of pair 0.
      o->transform().setPosition({x + 0.8f * static_cast<float>(k), 0, 0});
#ifdef __SANITIZE_ADDRESS__
      // Later pairs take smaller sizes and therefore land in lower regions. Both units of a pair
      // share one size.
      Collider* c = scramble ? shrinking[i](o) : o->addComponent<SphereCollider>();
#else
      Collider* c = o->addComponent<SphereCollider>();
#endif
      o->addComponent<Rigidbody>()->isKinematic = true;
      o->addComponent<ContactProbe>();
      colliders.push_back(c);
    }
  }
  // The list is in creation order, so if it is not sorted, addresses do not follow creation.
  // std::less is used because it gives a total order even for pointers to unrelated objects.
  if (addressesOutOfOrder)
    *addressesOutOfOrder = !std::is_sorted(colliders.begin(), colliders.end(), std::less<Collider*>());
  engine->runFrames(1);
  return log();
}
}  // namespace

TEST_F(PhysicsTest, ReportOrderFollowsCreationNotAddressOrPosition) {
  Strings plain = runPairs(engine_, false);
  bool outOfOrder = false;
  Strings scrambled = runPairs(engine_, true, &outOfOrder);
  // Without this check, equal logs could merely mean that both runs had the same memory layout.
  ASSERT_TRUE(outOfOrder) << "the scrambled run should place later colliders at lower addresses";
  EXPECT_EQ(plain, scrambled);
  // Eight pairs with two enters and two stays each. The four lines of a pair stand together, so
  // pair 2 fills entries 8 to 11.
  ASSERT_EQ(plain.size(), 32u);
  for (int i = 0; i < 8; ++i) {
    std::string u = "u" + std::to_string(i), v = "v" + std::to_string(i);
    Strings expected{u + " CE " + v, v + " CE " + u, u + " CS " + v, v + " CS " + u};
    EXPECT_EQ(Strings(plain.begin() + 4 * i, plain.begin() + 4 * i + 4), expected) << "pair " << i;
  }
}
