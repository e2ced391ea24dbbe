/*
 * Tests an event bus with two kinds of listeners: a component that hears events while it is
 * enabled, and a plain object that hears them for as long as it lives. Both name their events and
 * static handlers in a table, and a push calls the matching handlers with the listener as an
 * untyped pointer. The handlers write to g_calls, which the fixture clears before each test
 * together with the bus's own registrations, since both outlive a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "foundation/EventManager.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

struct Loader : EventBehaviour {
  static void onLoad(void* self, const EventArgs& args) {
    auto* me = static_cast<Loader*>(self);
    // at() throws when no argument was pushed and any_cast when it is not exactly an int. Both
    // happen before push_back, so a failed call leaves no record.
    g_calls.push_back(me->name() + ":" + std::to_string(std::any_cast<int>(args.at(0))));
  }
  const std::vector<EventBinding>& eventTable() const override {
    static const std::vector<EventBinding> t{{EventKey::LoadScene, &Loader::onLoad}};
    return t;
  }
};

struct PlainListener : EventClass<PlainListener> {
  static void onEnd(void*, const EventArgs&) { g_calls.push_back("plain"); }
  static const std::vector<EventBinding>& EventTable() {
    static const std::vector<EventBinding> t{{EventKey::Endgame, &PlainListener::onEnd}};
    return t;
  }
};
}  // namespace

class EventBusTest : public EngineTest {
 protected:
  EventBusTest() {
    g_calls.clear();
    EventManager::Instance().dic.clear();
  }
};

TEST_F(EventBusTest, ComponentListensWhileEnabledAndOnlyOnce) {
  GameObject* o = GameObject::create("loader");
  auto* l = o->addComponent<Loader>();
  EventManager::Instance().Push(EventKey::LoadLevel, {1});  // nobody listens: nothing happens
  EventManager::Instance().Push(EventKey::LoadScene, {1});
  l->setEnabled(false);
  EventManager::Instance().Push(EventKey::LoadScene, {2});
  l->setEnabled(true);
  EventManager::Instance().Push(EventKey::LoadScene, {3});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"loader:1", "loader:3"}));
}

TEST_F(EventBusTest, PlainObjectsListenForTheirLifetimeAndRemoveIsSafe) {
  {
    // The inner block ends the listener's life before the third push, which is why only two calls
    // are expected.
    PlainListener p;
    EventManager::Instance().Push(EventKey::Endgame, {});
    // The key and listener are right but the handler is another one, so nothing may be removed;
    // the push that follows must still reach p.
    EventManager::Instance().Remove(EventKey::Endgame, &p, &Loader::onLoad);  // not registered
    EventManager::Instance().Push(EventKey::Endgame, {});
  }
  EventManager::Instance().Push(EventKey::Endgame, {});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"plain", "plain"}));
}

TEST_F(EventBusTest, AnErrorStopsThePushAndReachesTheCaller) {
  GameObject::create("a")->addComponent<Loader>();
  GameObject::create("b")->addComponent<Loader>();
  // Neither listener leaves a record: the handler fails on the string, and the exception passes
  // through Push to the caller.
  EXPECT_THROW(EventManager::Instance().Push(EventKey::LoadScene, {std::string("not an int")}), std::bad_any_cast);
  EXPECT_TRUE(g_calls.empty());
}
