/*
 * Checks which pairs of 2D colliders report trigger events, and in what order. A probe component
 * writes each enter and exit it hears into one global list, naming the other collider, and the
 * fixture empties that list before each test. The tests place, move or deactivate objects, run
 * frames, and then compare the list.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {
std::vector<std::string> g_events;
struct Arrow : Component {
  void OnTriggerEnter2D(Collider2D& o) override { g_events.push_back("enter " + o.name()); }
  void OnTriggerExit2D(Collider2D& o) override { g_events.push_back("exit " + o.name()); }
};
}  // namespace

class Physics2DTest : public EngineTest {
 protected:
  Physics2DTest() { g_events.clear(); }
};

// A bar of three zones on a canvas and an arrow swept over it by its anchored position, as the
// reward bar of the result popup does: only the canvas position moves, not the object's own.
TEST_F(Physics2DTest, ArrowSweptOverUiZonesEntersEachOnceInTurn) {
  GameObject* canvas = createCanvas("canvas");
  GameObject* bar = createUiObject("bar", &canvas->transform(), {0, 0}, {600, 50});
  for (int i = 0; i < 3; ++i) {
    GameObject* z = createUiObject("x" + std::to_string(i + 1), &bar->transform(), {-200.0f + 200.0f * i, 0}, {200, 50});
    z->setTag("reward");
    auto* c = z->addComponent<BoxCollider2D>();
    // With half width 85 the zones span -285 to -115, -85 to 85 and 115 to 285.
    c->size = {170, 50};  // 30 apart: the arrow (10 wide) is never in two at once
    c->isTrigger = true;
  }
  GameObject* arrow = createUiObject("arrow", &bar->transform(), {-400, 0}, {10, 10});
  arrow->addComponent<CircleCollider2D>()->radius = 5;
  arrow->addComponent<Rigidbody2D>()->isKinematic = true;
  arrow->addComponent<Arrow>();
  auto* rt = arrow->getComponent<RectTransform>();
  for (int f = 0; f <= 80; ++f) {
    // Frame f puts the arrow at -400 + 10f, so it starts at -400 and ends at 400, beyond the last
    // zone's edge at 285. Steps of 10 cannot jump over a zone 170 wide.
    rt->anchoredPosition.x = -400.0f + 10.0f * f;
    frames(1);
  }
  EXPECT_EQ(g_events, (std::vector<std::string>{"enter x1", "exit x1", "enter x2", "exit x2", "enter x3", "exit x3"}));
}

TEST_F(Physics2DTest, PairNeedsATriggerAndABody) {
  auto make = [](const char* name, float x, bool trigger, bool body) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition({x, 0, 0});
    o->addComponent<BoxCollider2D>()->isTrigger = trigger;
    if (body) o->addComponent<Rigidbody2D>();
    o->addComponent<Arrow>();
    return o;
  };
  // Each pair sits 0.5 apart: the first has bodies but no trigger, the second a trigger but no
  // body.
  make("solidA", 0, false, true);
  make("solidB", 0.5f, false, true);
  make("triggerNoBody", 10, true, false);
  make("plainNoBody", 10.5f, false, false);
  frames(2);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(eng().physics().world2D().contactCount(), 0u);

  make("zone", 20, true, false);
  GameObject* mover = make("mover", 20.5f, false, true);
  frames(1);
  // The zone's line comes first and names the mover. Trigger and body may sit on different sides
  // of the pair.
  EXPECT_EQ(g_events, (std::vector<std::string>{"enter mover", "enter zone"}));
  mover->setActive(false);
  frames(1);
  EXPECT_EQ(g_events.back(), "exit mover") << "the zone hears the exit of a deactivated mover";
}
