/*
 * Checks the camera's projection in both directions, then uses it to aim pointer events: a world
 * point is projected to the screen, a press and release are queued there, and the next frame
 * delivers them to the component under that spot. A UI panel added later takes the same press
 * before the collider can.
 */
#include "EngineFixture.h"
#include "engine/input/Input.h"
#include "engine/input/WorldPointer.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"

using namespace engine;

namespace {
struct Clicky : Component {
  int downs = 0, enters = 0, ups = 0;
  void OnPointerDown(PointerEventData&) override { ++downs; }
  void OnPointerEnter(PointerEventData&) override { ++enters; }
  void OnPointerUp(PointerEventData&) override { ++ups; }
};
}  // namespace

class CameraPointerTest : public EngineTest {
 protected:
  CameraPointerTest() {
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    camera = cam->addComponent<Camera>();
    // From here, pitched 45 degrees down, the view axis runs through the world origin, where the
    // press test has its sphere.
    cam->transform().setPosition({0, 10, -10});
    cam->transform().setEulerAngles({45, 0, 0});
  }
  Camera* camera;
};

TEST_F(CameraPointerTest, ScreenAndWorldRoundTrip) {
  for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, 1, 2}, Vec3{-4, 0, 5}}) {
    Vec3 s = camera->WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0);
    Ray r = camera->ScreenPointToRay({s.x, s.y});
    // The ray passes through the point.
    Vec3 toP = p - r.origin;
    // Projects the offset onto the ray; with a unit direction this gives the ray's nearest point
    // to p.
    float along = Vec3::dot(toP, r.direction);
    EXPECT_TRUE(approx(r.origin + r.direction * along, p, 1e-3f));
  }
  Vec3 center = camera->WorldToScreenPoint(camera->transform().position() + camera->transform().forward() * 5);
  // A point on the view axis lands mid-screen: 270 by 480 is half of 540 by 960.
  EXPECT_NEAR(center.x, 270, 1e-3);
  EXPECT_NEAR(center.y, 480, 1e-3);
}

TEST_F(CameraPointerTest, PressOnAColliderUnlessAUiElementIsOnTop) {
  GameObject* unit = GameObject::create("unit");
  unit->addComponent<SphereCollider>()->radius = 1;
  auto* c = unit->addComponent<Clicky>();
  Vec3 s = camera->WorldToScreenPoint({0, 0, 0});
  // Both events are queued before the frame runs, so that one frame must handle press and release.
  eng().input().queueDown({s.x, s.y});
  eng().input().queueUp({s.x, s.y});
  frames(1);
  EXPECT_EQ(c->downs, 1);
  EXPECT_EQ(c->ups, 1);
  EXPECT_EQ(c->enters, 1);
  EXPECT_EQ(WorldPointer::objectUnder({5, 5}), nullptr);

  GameObject* canvas = createCanvas("Canvas", {540, 960});
  GameObject* panel = createUiObject("panel", &canvas->transform(), {0, 0}, {2000, 2000});
  panel->addComponent<Image>();
  eng().input().queueDown({s.x, s.y});
  eng().input().queueUp({s.x, s.y});
  frames(1);
  EXPECT_EQ(c->downs, 1) << "the UI element takes the press";
}
