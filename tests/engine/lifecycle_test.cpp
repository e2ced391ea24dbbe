/*
 * Checks the order in which the engine calls component hooks and when objects wake, die, survive a
 * scene load or are found by type. Probe components append their id and the hook's name to the
 * shared g_log, and the tests compare that list after stepping frames. Because order is what is
 * tested, the place of each frames() call and each clearing of the log matters.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"

using namespace engine;

namespace {
// Shared by the probes of all tests in this file and outliving the engines, so the fixture empties
// it before a test begins.
std::vector<std::string> g_log;

// Records its hooks under the id it has at the moment of the call, so an id changed before waking
// shows up in the log.
struct Probe : Component {
  std::string id;
  explicit Probe(std::string i = "p") : id(std::move(i)) {}
  void Awake() override { g_log.push_back(id + ".Awake"); }
  void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
  void Start() override { g_log.push_back(id + ".Start"); }
  void Update() override { g_log.push_back(id + ".Update"); }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};
}  // namespace

class LifecycleTest : public EngineTest {
 protected:
  LifecycleTest() { g_log.clear(); }
};

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
  GameObject* o = GameObject::create("o");
  o->addComponent<Probe>("a");
  // Awake and OnEnable run inside addComponent() on an active object; Start waits for the first
  // frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  frames(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
  g_log.clear();
  o->setActive(false);
  frames(1);
  o->setActive(true);
  frames(1);
  destroy(o);
  EXPECT_TRUE(Ref<GameObject>(o).alive()) << "destroy takes effect at the end of the frame";
  frames(1);
  // Disabling logs at once and the frame spent inactive adds nothing. Enabling again brings
  // OnEnable and an Update but no second Start. The destroyed object still gets the Update of its
  // last frame before OnDisable and OnDestroy.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

// Focus, pause and quit reach the awoken components of the active objects, in creation order: not
// one that never woke or whose object is being destroyed. A second quit is not delivered again.
TEST_F(LifecycleTest, ApplicationEventsReachTheAwokenComponentsOfActiveObjects) {
  struct AppProbe : Component {
    std::string id;
    explicit AppProbe(std::string i) : id(std::move(i)) {}
    void OnApplicationFocus(bool focus) override { g_log.push_back(id + (focus ? ".Focus" : ".Blur")); }
    void OnApplicationPause(bool paused) override { g_log.push_back(id + (paused ? ".Pause" : ".Resume")); }
    void OnApplicationQuit() override { g_log.push_back(id + ".Quit"); }
  };
  GameObject::create("a")->addComponent<AppProbe>("a");
  GameObject* hidden = GameObject::create("hidden");
  // Deactivated before the component is added, so that component has not woken when focus is lost
  // and pause begins.
  hidden->setActive(false);
  hidden->addComponent<AppProbe>("hidden");
  GameObject* gone = GameObject::create("gone");
  gone->addComponent<AppProbe>("gone");
  destroy(gone);  // pending until the end of the frame
  GameObject::create("b")->addComponent<AppProbe>("b");

  eng().setFocus(false);
  eng().setPause(true);
  // Waking it here makes it receive the resume without having seen the pause. Its entry stands
  // between a and b because it was created between them.
  hidden->setActive(true);
  eng().setPause(false);
  eng().quit();
  eng().quit();
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Blur", "b.Blur", "a.Pause", "b.Pause", "a.Resume", "hidden.Resume",
                                             "b.Resume", "a.Quit", "hidden.Quit", "b.Quit"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeAndUpdatesFollowCreationOrder) {
  GameObject* parent = GameObject::create("parent");
  parent->setActive(false);
  GameObject* child = GameObject::create("child", &parent->transform());
  child->addComponent<Probe>("c");
  GameObject::create("other")->addComponent<Probe>("o");
  EXPECT_EQ(g_log, (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
  parent->setActive(true);
  g_log.clear();
  // Start follows the order of waking, o before c, and both Starts come before the first Update,
  // which follows creation order.
  frames(1);
  // c was created first, so it updates first even though it woke later.
  EXPECT_EQ(g_log, (std::vector<std::string>{"o.Start", "c.Start", "c.Update", "o.Update"}));
  EXPECT_EQ(GameObject::find("child"), child);
  parent->setActive(false);
  // The child itself was not switched off; an inactive parent is enough to hide it from find().
  EXPECT_EQ(GameObject::find("child"), nullptr);
}

TEST_F(LifecycleTest, BuildScopeWiresBeforeAwakeAndRefsDieWithObjects) {
  Ref<Probe> ref;
  {
    // While the scope is open, Awake is held back, so fields can be set after addComponent(). It
    // runs when the scope closes, and by then the id is "wired" instead of "x".
    Engine::BuildScope scope;
    GameObject* o = GameObject::create("o");
    ref = o->addComponent<Probe>("x");
    ref->id = "wired";
    EXPECT_TRUE(g_log.empty());
  }
  EXPECT_EQ(g_log.front(), "wired.Awake");
  destroy(ref->gameObject());
  frames(1);
  // The reference turns null by itself once the end of the frame has removed the object.
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.get(), nullptr);
}

TEST_F(LifecycleTest, SceneLoadKeepsSurvivorsAndTemplatesCloneFresh) {
  auto tpl = makeTemplate("Unit", [] {
    GameObject* o = GameObject::create("Unit");
    o->addComponent<Probe>("u");
    return o;
  });
  eng().scenes().registerScene(0, "splash", [] { GameObject::create("splashThing"); });
  eng().scenes().registerScene(1, "game", [tpl] { instantiate(tpl); });
  eng().scenes().loadNow(0);
  GameObject::create("keeper")->dontDestroyOnLoad();
  auto op = eng().scenes().loadSceneAsync(1);
  // Holds the load just before the switch: progress reaches at least 0.9, but isDone stays false
  // however many of these 20 frames pass.
  op->allowSceneActivation = false;
  frames(20);
  EXPECT_GE(op->progress, 0.9f) << "loaders test progress >= 0.9";
  EXPECT_FALSE(op->isDone);
  op->allowSceneActivation = true;
  // One frame after activation is allowed, the switch is complete: the old scene's object is gone,
  // the keeper remains and the template's copy carries "(Clone)" in its name.
  frames(1);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(eng().scenes().activeSceneName(), "game");
  EXPECT_EQ(GameObject::find("splashThing"), nullptr);
  EXPECT_NE(GameObject::find("keeper"), nullptr);
  EXPECT_NE(GameObject::find("Unit(Clone)"), nullptr);
}

TEST_F(LifecycleTest, TransformWorldValuesFollowParent) {
  GameObject* p = GameObject::create("p");
  GameObject* c = GameObject::create("c", &p->transform());
  c->transform().setLocalPosition({1, 0, 0});
  p->transform().setPosition({10, 0, 0});
  p->transform().setEulerAngles({0, 90, 0});
  p->transform().setLocalScale({2, 2, 2});
  // The local offset (1, 0, 0) is doubled by the parent's scale to (2, 0, 0), turned 90 degrees
  // about y to (0, 0, -2), then moved by (10, 0, 0).
  EXPECT_TRUE(approx(c->transform().position(), {10, 0, -2}));
  // Detaching keeps the world position and scale, so the local values must take over what the
  // parent contributed.
  c->transform().setParent(nullptr);
  EXPECT_TRUE(approx(c->transform().position(), {10, 0, -2}));
  EXPECT_TRUE(approx(c->transform().lossyScale(), {2, 2, 2}));
  Transform& t = c->transform();
  t.setEulerAngles({10, 200, 30});
  EXPECT_TRUE(approx(t.eulerAngles(), {10, 200, 30}, 1e-2f));
}

namespace {
struct LateOnly : Component {
  std::string id;
  explicit LateOnly(std::string i) : id(std::move(i)) {}
  void LateUpdate() override { g_log.push_back(id + ".Late"); }
};
struct Quiet : Component {};
}  // namespace

// A hook a class does not override stops being called; the others keep their creation order,
// also after components leave and rejoin the frame loop.
TEST_F(LifecycleTest, HooksThatAreNotOverriddenAreSkippedAndTheRestKeepTheirOrder) {
  GameObject* o = GameObject::create("o");
  o->addComponent<Probe>("a");
  Quiet* quiet = o->addComponent<Quiet>();
  LateOnly* late = o->addComponent<LateOnly>("l");
  o->addComponent<Probe>("b");
  frames(2);
  // Drops the Awake, Start and first Update entries, so the list below begins with what follows
  // the components' leaving and rejoining.
  g_log.clear();
  quiet->setEnabled(false);
  late->setEnabled(false);
  quiet->setEnabled(true);
  late->setEnabled(true);
  GameObject::create("later")->addComponent<Probe>("c");
  frames(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start",
                                             "a.Update", "b.Update", "c.Update", "l.Late", "a.Update", "b.Update",
                                             "c.Update", "l.Late"}));
  // Takes a, b and l out of the loop and back in while c, on another object, stays. They must
  // still come before c in Update. The log is cleared afterwards because the toggling itself logs
  // OnDisable and OnEnable.
  o->setActive(false);
  o->setActive(true);
  g_log.clear();
  frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Update", "b.Update", "c.Update", "l.Late"}));
}

namespace {
// Not a Component, but polymorphic through its virtual destructor, which a dynamic_cast from a
// component to this interface needs.
struct Clickable {
  virtual ~Clickable() = default;
};
struct Base : Component {};
struct Derived : Base, Clickable {};
struct Other : Component {};
}  // namespace

// Lookups by type remember per class whether it is the asked type: asking again, for a base, an
// interface or an unrelated type, gives what dynamic_cast gives.
TEST_F(LifecycleTest, ComponentLookupsByTypeMatchDynamicCast) {
  GameObject* a = GameObject::create("a");
  Other* other = a->addComponent<Other>();
  Derived* derived = a->addComponent<Derived>();
  GameObject* b = GameObject::create("b");
  Base* base = b->addComponent<Base>();
  // The second round repeats the same questions, including those answered with null, once the
  // answers have been remembered.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(a->getComponent<Base>(), derived);
    EXPECT_EQ(a->getComponent<Derived>(), derived);
    // Clickable is the second base of Derived, so its address can differ from the component's; the
    // cast gives the adjusted pointer to compare with.
    EXPECT_EQ(a->getComponent<Clickable>(), static_cast<Clickable*>(derived));
    EXPECT_EQ(a->getComponent<Other>(), other);
    // Every component matches here, so the one added first is returned.
    EXPECT_EQ(a->getComponent<Component>(), other);
    EXPECT_EQ(b->getComponent<Base>(), base);
    EXPECT_EQ(b->getComponent<Derived>(), nullptr);
    EXPECT_EQ(b->getComponent<Clickable>(), nullptr);
    EXPECT_EQ(GameObject::findObjectsOfType<Base>(), (std::vector<Base*>{derived, base}));
  }
  // Listed by object creation order first, then by the components' order on their object.
  Base* later = a->addComponent<Base>();
  // The new component is younger than the one on b, yet comes before it because object a was
  // created first.
  EXPECT_EQ(GameObject::findObjectsOfType<Base>(), (std::vector<Base*>{derived, later, base}));
  destroy(derived);
  frames(1);
  // With the first match destroyed, the lookup moves on to the next Base on the same object.
  EXPECT_EQ(a->getComponent<Base>(), later);
  EXPECT_EQ(GameObject::findObjectsOfType<Base>(), (std::vector<Base*>{later, base}));
}
