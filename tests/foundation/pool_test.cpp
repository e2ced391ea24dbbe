/*
 * Tests an object pool that clones a template on demand, hands the clones out and takes them back.
 * A pool keeps its objects in two lists, in use and available; Get takes the oldest available one
 * and makes a clone when there is none. The fixture runs one frame after adding the component,
 * before any test uses it.
 */
#include "../engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "foundation/ObjectPool.h"

using namespace engine;

class PoolTest : public EngineTest {
 protected:
  PoolTest() {
    pool = GameObject::create("ObjectPool")->addComponent<ObjectPool>();
    frames(1);
  }
  static TemplatePtr unit(const std::string& name) {
    // The lambda holds its own copy of the name, because the template calls it after unit() has
    // returned.
    return makeTemplate(name, [name] { return GameObject::create(name); });
  }
  ObjectPool* pool;
};

TEST_F(PoolTest, GetMakesOneCloneAtATimeNamedByIndexAndHandsOutFifo) {
  auto tpl = unit("animal_e1");
  auto p = pool->TryAddPoolByScript(std::make_shared<Pool>("animal_e1", tpl, 0));
  EXPECT_TRUE(p->deactives.empty());
  GameObject* a = pool->Get(p);
  GameObject* b = pool->Get(p);
  EXPECT_EQ(a->name(), "animal_e1(Clone)0");
  EXPECT_EQ(b->name(), "animal_e1(Clone)1");
  EXPECT_EQ(a->transform().parent(), &pool->transform());
  EXPECT_EQ(p->actives.size(), 2u);
  pool->Return(a, false);
  EXPECT_TRUE(a->activeSelf()) << "returned without deactivation stays active";
  EXPECT_EQ(pool->Get(p), a) << "available again for the next Get";
  // Still two objects in total: the last Get reused a and made no third clone.
  EXPECT_EQ(p->actives.size() + p->deactives.size(), 2u);
}

TEST_F(PoolTest, ReturnAllGivesBackNewestFirstAndDeactivates) {
  auto p = pool->TryAddPoolByScript(std::make_shared<Pool>("u", unit("u"), 0));
  GameObject* a = pool->Get(p);
  GameObject* b = pool->Get(p);
  GameObject* c = pool->Get(p);
  tween::move(a->transform(), {1, 1, 1}, 1.0);
  pool->ReturnAllPool();
  EXPECT_TRUE(p->actives.empty());
  for (GameObject* g : {a, b, c}) EXPECT_FALSE(g->activeSelf());
  EXPECT_FALSE(tween::isTweening(&a->transform()));
  // Returning newest first queues c, b, a, and Get takes from the front, so they come out in that
  // same order.
  EXPECT_EQ(pool->Get(p), c);
  EXPECT_EQ(pool->Get(p), b);
  EXPECT_EQ(pool->Get(p), a);
}

TEST_F(PoolTest, DuplicateTemplateAndForeignObjectAreReported) {
  auto tpl = unit("u");
  auto first = pool->TryAddPoolByScript(std::make_shared<Pool>("u", tpl, 2));
  EXPECT_EQ(first->deactives.size(), 2u);
  LogCapture log;
  // The pool is recognised by its template, not by its name: the existing one comes back and the
  // five objects asked for here are not made.
  auto second = pool->TryAddPoolByScript(std::make_shared<Pool>("other", tpl, 5));
  EXPECT_EQ(second, first);
  EXPECT_EQ(first->deactives.size(), 2u);
  EXPECT_TRUE(log.contains(LogLevel::Warning, "existed pool: u"));
  GameObject* stranger = GameObject::create("stranger");
  pool->Return(stranger, true);
  EXPECT_TRUE(log.contains(LogLevel::Error, "stranger"));
  // Return was told to deactivate, but an object the pool doesn't own is left as it was.
  EXPECT_TRUE(stranger->activeSelf());
}
