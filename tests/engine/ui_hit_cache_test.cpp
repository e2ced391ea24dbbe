// The UI hit test and the main-camera lookup keep their lists between calls; every change of
// which canvases and cameras exist, are active, enabled or roots, and of the UI trees under the
// canvases, must show in the next answer.
#include <functional>
#include <initializer_list>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {

class UiHitCacheTest : public EngineTest {
 protected:
  // One change of the scene and the object the hit test must find on top afterwards ("" for none).
  struct Step {
    const char* name;
    std::function<void()> change;
    const char* hit;
  };

  // Each change comes after a hit test, so the lists it kept must follow the change.
  void expectHits(std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
      (void)topHit();
      s.change();
      EXPECT_EQ(topHit(), s.hit) << s.name;
    }
  }

 private:
  std::string topHit() {
    auto hits = eng().eventSystem().raycastAll({270, 480});
    return hits.empty() ? "" : hits.front()->name();
  }
};

TEST_F(UiHitCacheTest, HitsFollowCanvasesComingGoingAndChanging) {
  // Two full-screen panels on canvases; `top` sorts above `low`.
  GameObject* low = createCanvas("low", {540, 960}, 0);
  GameObject* lowPanel = createUiObject("lowPanel", &low->transform(), {0, 0}, {2000, 2000});
  lowPanel->addComponent<Image>();
  GameObject* top = createCanvas("top", {540, 960}, 1);
  GameObject* topPanel = createUiObject("topPanel", &top->transform(), {0, 0}, {2000, 2000});
  topPanel->addComponent<Image>();
  GameObject* holder = GameObject::create("holder");
  GameObject* late = nullptr;
  expectHits({
      {"both canvases", [] {}, "topPanel"},
      {"top canvas inactive", [&] { top->setActive(false); }, "lowPanel"},
      {"top canvas active again", [&] { top->setActive(true); }, "topPanel"},
      {"top canvas component off", [&] { top->getComponent<Canvas>()->setEnabled(false); }, "lowPanel"},
      {"top canvas component on", [&] { top->getComponent<Canvas>()->setEnabled(true); }, "topPanel"},
      {"top canvas no longer a root", [&] { top->transform().setParent(&holder->transform()); }, "lowPanel"},
      {"top canvas a root again", [&] { top->transform().setParent(nullptr); }, "topPanel"},
      {"a canvas made later sorts higher",
       [&] {
         late = createCanvas("late", {540, 960}, 5);
         createUiObject("latePanel", &late->transform(), {0, 0}, {2000, 2000})->addComponent<Image>();
       },
       "latePanel"},
      {"the late canvas destroyed", [&] { destroyImmediate(late); }, "topPanel"},
      {"both destroyed", [&] { destroyImmediate(top); destroyImmediate(low); }, ""},
  });
}

// The tree under a canvas is kept flattened too: order, parents, graphics and activity inside it.
TEST_F(UiHitCacheTest, HitsFollowChangesInsideACanvasTree) {
  GameObject* canvas = createCanvas("canvas", {540, 960}, 0);
  GameObject* a = createUiObject("a", &canvas->transform(), {0, 0}, {2000, 2000});
  Image* aImage = a->addComponent<Image>();
  GameObject* b = createUiObject("b", &canvas->transform(), {0, 0}, {2000, 2000});
  b->addComponent<Image>();
  GameObject* c = nullptr;
  expectHits({
      {"the later sibling on top", [] {}, "b"},
      {"a made the last sibling", [&] { a->transform().setAsLastSibling(); }, "a"},
      {"a made the first sibling", [&] { a->transform().setAsFirstSibling(); }, "b"},
      {"b inactive", [&] { b->setActive(false); }, "a"},
      {"b active under a", [&] { b->setActive(true); b->transform().setParent(&a->transform(), false); }, "b"},
      {"b destroyed", [&] { destroyImmediate(b); }, "a"},
      {"a child without a graphic", [&] { c = createUiObject("c", &a->transform(), {0, 0}, {2000, 2000}); }, "a"},
      {"the child gains one", [&] { c->addComponent<Image>(); }, "c"},
      {"its graphic destroyed", [&] { destroy(c->getComponent<Image>()); frames(1); }, "a"},
      {"a's graphic no target", [&] { aImage->raycastTarget = false; }, ""},
      {"a's graphic disabled, then a target", [&] { aImage->setEnabled(false); aImage->raycastTarget = true; }, ""},
      {"a's graphic enabled", [&] { aImage->setEnabled(true); }, "a"},
  });
}

// Camera::main() prefers a usable camera tagged MainCamera and otherwise falls back to an untagged
// one. Usable means active and enabled, and each condition is switched off on its own.
TEST_F(UiHitCacheTest, MainCameraFollowsCamerasComingGoingAndRetagged) {
  GameObject* a = GameObject::create("a");
  a->addComponent<Camera>();
  EXPECT_EQ(Camera::main(), a->getComponent<Camera>()) << "untagged: the first camera";
  GameObject* b = GameObject::create("b");
  b->addComponent<Camera>();
  // The tag is set after the camera was added, so the lookup has to notice a retagged object and
  // not just a new camera.
  b->setTag("MainCamera");
  EXPECT_EQ(Camera::main(), b->getComponent<Camera>());
  b->setActive(false);
  EXPECT_EQ(Camera::main(), a->getComponent<Camera>());
  // Made active again before the component is disabled, so that the enabled flag alone keeps b out
  // in the next check.
  b->setActive(true);
  b->getComponent<Camera>()->setEnabled(false);
  EXPECT_EQ(Camera::main(), a->getComponent<Camera>());
  // Now a is gone and b is still disabled, so there is no camera to return. No frame runs in
  // between: the destroyed camera must be out of the lookup at once.
  destroyImmediate(a);
  EXPECT_EQ(Camera::main(), nullptr);
  b->getComponent<Camera>()->setEnabled(true);
  EXPECT_EQ(Camera::main(), b->getComponent<Camera>());
}

}  // namespace
