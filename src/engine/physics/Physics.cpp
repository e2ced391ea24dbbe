#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

float axisOf(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void setAxis(Vec3& v, int i, float f) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = f; }

bool takesPart(const Collider* c) { return c->isActiveAndEnabled() && !c->gameObject()->destroyPending(); }

bool bodyActs(const Rigidbody* b) { return b->gameObject()->activeInHierarchy() && !b->gameObject()->destroyPending(); }

float inverseMass(const Rigidbody* b) {
  if (!b || b->isKinematic) return 0;
  return 1.0f / std::max(b->mass, 1e-6f);
}

bool inMask(const GameObject* o, int layerMask) {
  int layer = o->layer();
  return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u);
}

}  // namespace

Physics::Physics(Engine& engine) : engine_(engine), world2D_(std::make_unique<Physics2D>()) {}
Physics::~Physics() = default;

void Physics::add(Collider* c) { colliders_.emplace_back(c); }
void Physics::add(Rigidbody* b) { bodies_.emplace_back(b); }

// ---------------------------------------------------------------- step

void Physics::step() {
  // Nothing freed since the last sweep: every listed collider and body is still alive.
  if (Object::freedCount() != sweptAt_) {
    std::erase_if(colliders_, [](const Ref<Collider>& r) { return !r.alive(); });
    std::erase_if(bodies_, [](const Ref<Rigidbody>& r) { return !r.alive(); });
    sweptAt_ = Object::freedCount();
  }
  if (!colliders_.empty() || !bodies_.empty() || !contacts_.empty())
    step3D(static_cast<float>(engine_.time().deltaTime));
  world2D_->step();
}

void Physics::integrate(float dt) {
  if (dt <= 0) return;
  for (const Ref<Rigidbody>& ref : bodies_) {
    Rigidbody* b = ref.raw();  // the lists hold only live ones after step()'s sweep
    if (!b || b->isKinematic || !bodyActs(b)) continue;
    if (b->useGravity) b->velocity += gravity * dt;
    Vec3 d = b->velocity * dt;
    for (int i = 0; i < 3; ++i)
      if (!b->movable(i)) setAxis(d, i, 0);
    if (d == Vec3{} || !std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) continue;
    b->transform().translate(d);
  }
}

void Physics::gather() {
  entries_.clear();
  boxes_.clear();
  for (const Ref<Collider>& ref : colliders_) {
    Collider* c = ref.raw();  // the lists hold only live ones after step()'s sweep
    if (!c || !takesPart(c)) continue;
    WorldShape s = c->worldShape();
    if (!s.finite()) {
      if (!c->warnedBadShape_) {
        c->warnedBadShape_ = true;
        Log::warning("Physics: collider on '" + c->name() + "' has a non-finite position or size; it is left out");
      }
      continue;
    }
    entries_.push_back({c, c->attachedRigidbody(), s, c->order()});
  }
  // Entries in creation order (the registration order, unless a collider was made and attached
  // out of turn): then the lower index of a pair is its earlier collider, and sorting index pairs
  // sorts the reports.
  auto byOrder = [](const Entry& x, const Entry& y) { return x.order < y.order; };
  if (!std::is_sorted(entries_.begin(), entries_.end(), byOrder)) std::sort(entries_.begin(), entries_.end(), byOrder);
  for (const Entry& e : entries_) boxes_.push_back(e.shape.bounds());
  broad_.findPairs(boxes_, kContactOffset, candidates_);
  // Pairs in (lower, higher) index order: counted into buckets by the lower index, each bucket
  // then sorted (a few entries each).
  const size_t n = entries_.size();
  pairStart_.assign(n + 1, 0);
  for (auto [i, j] : candidates_) ++pairStart_[std::min(i, j) + 1];
  for (size_t i = 0; i < n; ++i) pairStart_[i + 1] += pairStart_[i];
  pairOther_.resize(candidates_.size());
  pairFill_.assign(pairStart_.begin(), pairStart_.end() - 1);
  for (auto [i, j] : candidates_) pairOther_[pairFill_[std::min(i, j)]++] = std::max(i, j);
  touches_.clear();
  for (uint32_t i = 0; i < n; ++i) {
    auto first = pairOther_.begin() + pairStart_[i], last = pairOther_.begin() + pairStart_[i + 1];
    std::sort(first, last);
    for (auto it = first; it != last; ++it) {
      const uint32_t j = *it;
      const Entry& a = entries_[i];
      const Entry& b = entries_[j];
      if (!a.body && !b.body) continue;
      if (a.body == b.body) continue;
      Manifold m;
      if (!overlap(a.shape, b.shape, kContactOffset, m)) continue;
      touches_.push_back({i, j, a.collider->isTrigger || b.collider->isTrigger, m});
    }
  }
}

void Physics::separate() {
  for (const Touch& t : touches_) {
    if (t.trigger || t.m.depth <= 0) continue;
    Rigidbody* ba = entries_[t.a].body;
    Rigidbody* bb = entries_[t.b].body;
    float ia = inverseMass(ba), ib = inverseMass(bb);
    if (ia + ib <= 0) continue;
    Vec3 moveA, moveB;
    for (int i = 0; i < 3; ++i) {
      float wa = ba && ba->movable(i) ? ia : 0;
      float wb = bb && bb->movable(i) ? ib : 0;
      if (wa + wb <= 0) continue;
      float push = axisOf(t.m.normal, i) * t.m.depth;
      setAxis(moveA, i, -push * wa / (wa + wb));
      setAxis(moveB, i, push * wb / (wa + wb));
    }
    if (ba && moveA != Vec3{}) ba->transform().translate(moveA);
    if (bb && moveB != Vec3{}) bb->transform().translate(moveB);
  }
}

void Physics::step3D(float dt) {
  const uint64_t epoch = Object::freedCount();  // the colliders and bodies gathered below are alive
  integrate(dt);
  gather();
  separate();

  // Last step's pairs move to `before_` and this step's are built in contacts_, both keeping their
  // storage from step to step.
  std::vector<Contact>& before = before_;
  before.swap(contacts_);
  contacts_.clear();
  contacts_.reserve(touches_.size());
  // A pair still touching as it did takes over last step's handles instead of copying new ones
  // (each copy and release is an atomic count). The reports below read `before` only for pairs
  // that ended or switched trigger, and those are left whole.
  // With nothing freed since last step's pairs were found alive, their handles need not be asked.
  const bool beforeAlive = Object::freedCount() == contactsFoundAt_;
  auto keep = [beforeAlive](auto& from, auto* raw) {
    using R = std::remove_reference_t<decltype(from)>;
    return raw && (beforeAlive ? from.raw() : from.get()) == raw ? R(std::move(from)) : R(raw);
  };
  size_t k = 0;
  for (const Touch& t : touches_) {
    const Entry& a = entries_[t.a];
    const Entry& b = entries_[t.b];
    while (k < before.size() && (before[k].lo < a.order || (before[k].lo == a.order && before[k].hi < b.order))) ++k;
    Contact c{a.order, b.order, {}, {}, {}, {}, t.trigger, t.m.point, t.m.normal};
    if (k < before.size() && before[k].lo == a.order && before[k].hi == b.order && before[k].trigger == t.trigger) {
      Contact& old = before[k];
      c.a = keep(old.a, a.collider);
      c.b = keep(old.b, b.collider);
      c.bodyA = keep(old.bodyA, a.body);
      c.bodyB = keep(old.bodyB, b.body);
    } else {
      c.a = a.collider;
      c.b = b.collider;
      c.bodyA = a.body;
      c.bodyB = b.body;
    }
    contacts_.push_back(std::move(c));
  }
  contactsFoundAt_ = epoch;

  // The two sorted lists merged into this step's reports, in pair order. Neither list changes
  // until every report is out, so the references hold.
  size_t i = 0, j = 0;
  auto less = [](const Contact& x, const Contact& y) { return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi); };
  while (i < before.size() || j < contacts_.size()) {
    if (j == contacts_.size() || (i < before.size() && less(before[i], contacts_[j]))) {
      report(before[i++], Phase::Exit, epoch);
    } else if (i == before.size() || less(contacts_[j], before[i])) {
      report(contacts_[j], Phase::Enter, epoch);
      report(contacts_[j++], Phase::Stay, epoch);
    } else {
      if (before[i].trigger != contacts_[j].trigger) {  // isTrigger switched while touching
        report(before[i], Phase::Exit, epoch);
        report(contacts_[j], Phase::Enter, epoch);
      }
      report(contacts_[j], Phase::Stay, epoch);
      ++i;
      ++j;
    }
  }
  before.clear();
}

// ---------------------------------------------------------------- reports

void Physics::report(const Contact& c, Phase phase, uint64_t epoch) {
  reportSide(c, phase, true, epoch);
  reportSide(c, phase, false, epoch);
}

void Physics::reportSide(const Contact& c, Phase phase, bool sideA, uint64_t epoch) {
  const Ref<Collider>& self = sideA ? c.a : c.b;
  const Ref<Rigidbody>& selfBody = sideA ? c.bodyA : c.bodyB;
  const Ref<Collider>& other = sideA ? c.b : c.a;
  const Ref<Rigidbody>& otherBody = sideA ? c.bodyB : c.bodyA;
  // A pair touching in this step, with nothing freed since its colliders and bodies were found
  // alive: their raw pointers hold, and no handle needs to be asked or copied. Once a hook frees
  // anything, and for pairs that ended (their objects may be gone), the handles decide.
  auto unchanged = [epoch] { return Object::freedCount() == epoch; };
  const bool direct = phase != Phase::Exit && unchanged();
  Collider* me = direct ? self.raw() : self.get();
  if (!me) return;
  Rigidbody* myBody = direct ? selfBody.raw() : selfBody.get();
  GameObject* bodyObject = myBody && myBody->gameObject() != me->gameObject() ? myBody->gameObject() : nullptr;
  auto otherCollider = [&] { return direct && unchanged() ? other.raw() : other.get(); };
  auto otherRigidbody = [&] { return direct && unchanged() ? otherBody.raw() : otherBody.get(); };
  auto deliver = [&](uint8_t family, const char* name, auto&& hook) {
    if (direct) {
      const int32_t bodyId = bodyObject ? bodyObject->instanceId() : 0;
      deliverToComponents(me->gameObject(), family, name, hook);
      // The body's object, unless the hooks above freed it.
      if (bodyObject && (unchanged() || Engine::instance().holdsObject(bodyObject, bodyId)))
        deliverToComponents(bodyObject, family, name, hook);
      return;
    }
    Ref<GameObject> receivers[2] = {Ref<GameObject>(me->gameObject()), Ref<GameObject>(bodyObject)};
    for (const Ref<GameObject>& r : receivers) deliverToComponents(r, family, name, hook);
  };
  if (c.trigger) {
    static constexpr const char* kNames[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
    deliver(kTriggerHooks, kNames[static_cast<int>(phase)], [&](Component& comp) {
      Collider* o = otherCollider();
      if (!o) return;  // freed at once: there is nothing to hand over
      switch (phase) {
        case Phase::Enter: comp.OnTriggerEnter(*o); break;
        case Phase::Stay: comp.OnTriggerStay(*o); break;
        case Phase::Exit: comp.OnTriggerExit(*o); break;
      }
    });
    return;
  }

  static constexpr const char* kNames[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
  deliver(kCollisionHooks, kNames[static_cast<int>(phase)], [&](Component& comp) {
    // Built per call: an earlier hook may have freed the other side.
    Collision col;
    col.point = c.point;
    col.normal = sideA ? -c.normal : c.normal;
    if (Collider* o = otherCollider()) {
      col.collider = o;
      col.rigidbody = otherRigidbody();
      col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : o->gameObject();
      col.transform = &col.gameObject->transform();
    }
    switch (phase) {
      case Phase::Enter: comp.OnCollisionEnter(col); break;
      case Phase::Stay: comp.OnCollisionStay(col); break;
      case Phase::Exit: comp.OnCollisionExit(col); break;
    }
  });
}

// ---------------------------------------------------------------- ray casts

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, int layerMask) const {
  std::vector<RaycastHit> hits;
  Vec3 dir = ray.direction.normalized();
  if (dir == Vec3{} || !(maxDistance >= 0)) return hits;
  for (const Ref<Collider>& ref : colliders_) {
    Collider* c = ref.get();
    if (!c || !takesPart(c) || !inMask(c->gameObject(), layerMask)) continue;
    WorldShape s = c->worldShape();
    if (!s.finite()) continue;
    RaycastHit h;
    if (!engine::raycast(s, ray.origin, dir, maxDistance, h.distance, h.normal)) continue;
    h.collider = c;
    h.point = ray.origin + dir * h.distance;
    h.rigidbody = c->attachedRigidbody();
    h.transform = h.rigidbody ? &h.rigidbody->transform() : &c->transform();
    hits.push_back(h);
  }
  // Stable: equal distances keep creation order.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) const {
  auto hits = raycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  Engine* e = Engine::current();
  return e && e->physics().raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  Engine* e = Engine::current();
  return e ? e->physics().raycastAll(ray, maxDistance, layerMask) : std::vector<RaycastHit>{};
}

}  // namespace engine
