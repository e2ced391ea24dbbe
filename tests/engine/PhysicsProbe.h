/*
 * Turns physics callbacks into lines of text in one process-wide list, so a test can compare the
 * exact sequence across several bodies. The builders return objects that already carry a collider,
 * an optional rigidbody and a probe, so a test only has to step the engine and read the list.
 * Entries pile up until a test clears them.
 */
#pragma once
// Test helpers for the physics tests: a component that writes every contact hook it receives to
// a shared log as "receiver HOOK other", and builders for simple bodies.
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"

namespace physics_test {

// The static inside an inline function is one object for the whole program, and the mutable
// reference lets a test clear it.
inline std::vector<std::string>& log() {
  static std::vector<std::string> l;
  return l;
}

struct ContactProbe : engine::Component {
  std::function<void(const engine::Collision&)> onEnter;
  void OnCollisionEnter(const engine::Collision& c) override {
    add("CE", c);
    // Runs after the entry is logged, so whatever the callback logs lands behind this contact.
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay(const engine::Collision& c) override { add("CS", c); }
  void OnCollisionExit(const engine::Collision& c) override { add("CX", c); }
  void OnTriggerEnter(engine::Collider& o) override { add("TE", o); }
  void OnTriggerStay(engine::Collider& o) override { add("TS", o); }
  void OnTriggerExit(engine::Collider& o) override { add("TX", o); }

 private:
  void add(const char* hook, const engine::Collision& c) {
    // A collision without a game object is logged as "null" instead of being dereferenced.
    log().push_back(name() + " " + hook + " " + (c.gameObject ? c.gameObject->name() : std::string("null")));
  }
  void add(const char* hook, engine::Collider& o) { log().push_back(name() + " " + hook + " " + o.name()); }
};

enum class Body { None, Kinematic, Dynamic };

inline engine::GameObject* sphere(const std::string& name, engine::Vec3 pos, float radius, Body body) {
  engine::GameObject* o = engine::GameObject::create(name);
  o->transform().setPosition(pos);
  o->addComponent<engine::SphereCollider>()->radius = radius;
  // None leaves the collider without a Rigidbody; Dynamic adds one with isKinematic false,
  // Kinematic one with it true.
  if (body != Body::None) o->addComponent<engine::Rigidbody>()->isKinematic = body == Body::Kinematic;
  o->addComponent<ContactProbe>();
  return o;
}

inline engine::GameObject* box(const std::string& name, engine::Vec3 pos, engine::Vec3 size, Body body) {
  engine::GameObject* o = engine::GameObject::create(name);
  o->transform().setPosition(pos);
  o->addComponent<engine::BoxCollider>()->size = size;
  if (body != Body::None) o->addComponent<engine::Rigidbody>()->isKinematic = body == Body::Kinematic;
  o->addComponent<ContactProbe>();
  return o;
}

}  // namespace physics_test
