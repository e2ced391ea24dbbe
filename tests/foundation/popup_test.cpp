/*
 * Drives popups through simulated time and checks how they open, close and find their parent.
 * Template functions registered under "Popup/" plus the type name supply the objects, and
 * Instance() builds a popup from its template on first request, then returns the same one. The
 * templates and both canvases therefore have to exist before the first Instance() call.
 */
#include "../engine/EngineFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/UiFactory.h"
#include "foundation/Popup.h"
#include "foundation/PopupSingleton.h"
#include "foundation/UIManager.h"

using namespace engine;

namespace {
struct TestPopup : Popup {};

struct LoadedPopup : BasePopup<LoadedPopup> {
  static constexpr std::string_view kTypeName = "LoadedPopup";
};
struct SurvivingPopup : BasePopup<SurvivingPopup> {
  static constexpr std::string_view kTypeName = "SurvivingPopup";
  // Sends the popup to the canvas that survives scene loads, instead of the ordinary UIManager
  // canvas.
  static constexpr bool kContDestroyOnload = true;
};

template <class T>
TemplatePtr popupTemplate(const char* name) {
  // Captures the pointer and not the text, so name must outlive the template; the callers pass
  // string literals.
  return makeTemplate(name, [name] {
    GameObject* root = createUiObject(name, nullptr);
    GameObject* panel = createUiObject("main", &root->transform());
    T* p = root->addComponent<T>();
    p->main = &panel->transform();
    // A fresh popup starts closed, and Show() is what activates it.
    root->setActive(false);
    return root;
  });
}
}  // namespace

using PopupTest = EngineTest;

TEST_F(PopupTest, ShowGrowsFromPointNineAndHideClosesAfterItsShrink) {
  GameObject* root = GameObject::create("popup");
  GameObject* panel = GameObject::create("main", &root->transform());
  auto* p = root->addComponent<TestPopup>();
  p->main = &panel->transform();
  root->setActive(false);

  p->Show();
  EXPECT_TRUE(p->isOpen());
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.9f);
  advance(0.2);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
  advance(0.05);
  p->Show();  // on an open popup: restarts from 0.9
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.9f);

  p->Hide();
  advance(0.05);
  EXPECT_TRUE(p->isOpen()) << "visible during the 0.1 s shrink";
  p->Show();  // reopened mid-shrink: the old shrink must not close it
  // Half a second runs far past the 0.1 s mark at which the abandoned shrink would have closed the
  // popup.
  advance(0.5);
  EXPECT_TRUE(p->isOpen());
  p->Hide();
  advance(0.1);
  EXPECT_FALSE(p->isOpen());
}

TEST_F(PopupTest, PopupSingletonLoadsFromResourcesUnderTheRightRoot) {
  Resources::add("Popup/LoadedPopup", popupTemplate<LoadedPopup>("LoadedPopup"));
  Resources::add("Popup/SurvivingPopup", popupTemplate<SurvivingPopup>("SurvivingPopup"));
  GameObject* ui = createCanvas("UIManager");
  ui->addComponent<UIManager>();
  GameObject* keep = createCanvas("UIKeep");
  keep->addComponent<UIManagerDontDestroyOnload>();

  LoadedPopup* a = LoadedPopup::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(LoadedPopup::Instance(), a);
  EXPECT_EQ(a->transform().parent(), &ui->transform());
  SurvivingPopup* s = SurvivingPopup::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform().parent(), &keep->transform());
  EXPECT_TRUE(keep->survivesSceneLoad());

  a->Show();
  // BasePopup grows from 0.67 over 0.33 s, and its Hide() deactivates the object at once, with no
  // shrink to wait for.
  EXPECT_FLOAT_EQ(a->main->localScale().x, 0.67f);
  advance(0.33);
  EXPECT_FLOAT_EQ(a->main->localScale().x, 1.0f);
  a->Hide();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  Resources::clear();
}

TEST_F(PopupTest, SecondUiManagerDestroysItselfOnceTheFirstIsKnown) {
  GameObject* first = GameObject::create("ui1");
  first->addComponent<UIManager>();
  // Asked before the second manager exists, which makes the first the known one; the second object
  // is gone one frame later.
  ASSERT_EQ(UIManager::Instance(), first->getComponent<UIManager>());
  GameObject* second = GameObject::create("ui2");
  second->addComponent<UIManager>();
  frames(1);
  EXPECT_EQ(GameObject::find("ui2"), nullptr);
  EXPECT_NE(GameObject::find("ui1"), nullptr);
}
