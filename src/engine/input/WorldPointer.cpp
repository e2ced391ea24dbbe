/*
 * Turns pointer phases into hook calls on the components of the object under the pointer. A press
 * comes before the hover change and a release after it. The release goes to the object that was
 * pressed, even if the pointer has since left it.
 */
#include "engine/input/WorldPointer.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

void send(GameObject* o, void (Component::*hook)(PointerEventData&), Vec2 screen) {
  if (!o) return;
  PointerEventData e;
  e.position = screen;
  e.pressTarget = o;
  // A hook may destroy components, so the targets are gathered first as Refs and each is checked
  // again before its call.
  std::vector<Ref<Component>> targets;
  for (auto& c : o->components())
    if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
  for (auto& c : targets)
    if (Component* raw = c.get()) (raw->*hook)(e);
}

WorldPointer::Picker& picker() {
  static WorldPointer::Picker p;
  return p;
}

}  // namespace

void WorldPointer::setPicker(Picker p) { picker() = std::move(p); }

GameObject* WorldPointer::objectUnder(Vec2 screen) {
  // A picker that returns null falls through to the ray cast.
  if (picker())
    if (GameObject* o = picker()(screen)) return o;
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  RaycastHit hit;
  if (!Physics::Raycast(cam->ScreenPointToRay(screen), hit, cam->farClipPlane)) return nullptr;
  return hit.collider ? hit.collider->gameObject() : nullptr;
}

void WorldPointer::handle(PointerPhase phase, Vec2 screen) {
  GameObject* under = objectUnder(screen);
  if (phase == PointerPhase::Down) {
    pressed_ = under;
    send(under, &Component::OnPointerDown, screen);
  }
  // Runs in every phase. A destroyed hover target reads as null here, so it gets no exit call.
  if (hovered_.get() != under) {
    if (GameObject* old = hovered_.get()) send(old, &Component::OnPointerExit, screen);
    hovered_ = under;
    send(under, &Component::OnPointerEnter, screen);
  }
  if (phase == PointerPhase::Up) {
    if (GameObject* p = pressed_.get()) send(p, &Component::OnPointerUp, screen);
    pressed_.reset();
  }
}

}  // namespace engine
