/*
 * Turns overlaps between registered 2-D colliders into enter, stay and exit reports. Each step
 * drops freed colliders, collects the shapes of those taking part, tests the pairs and merges the
 * sorted result with the previous step's contacts. Hooks run once the new contacts are stored and
 * the event list is complete, so a collider they add or move is first tested in the next step.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

void Physics2D::add(Collider2D* c) { colliders_.emplace_back(c); }

void Physics2D::step() {
  std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return !r.alive(); });
  if (colliders_.empty() && contacts_.empty()) return;

  struct Entry {
    Collider2D* c;
    Rigidbody2D* body;
    Shape2D shape;
  };
  std::vector<Entry> live;
  for (const Ref<Collider2D>& ref : colliders_) {
    Collider2D* c = ref.get();
    // A collider skipped here forms no pair, so the merge below ends its earlier contacts with an
    // exit.
    if (!c || !c->isActiveAndEnabled() || c->gameObject()->destroyPending()) continue;
    Shape2D s = c->worldShape();
    if (s.finite()) live.push_back({c, c->attachedRigidbody(), s});
  }
  // colliders_ is in creation order, so pairs come out sorted by (lo, hi).
  std::vector<Contact> now;
  for (size_t i = 0; i < live.size(); ++i)
    for (size_t j = i + 1; j < live.size(); ++j) {
      const Entry& a = live[i];
      const Entry& b = live[j];
      if (!a.c->isTrigger && !b.c->isTrigger) continue;
      if ((!a.body && !b.body) || a.body == b.body) continue;
      if (!overlap2D(a.shape, b.shape)) continue;
      // The lower creation order must come first: the merge recognises a pair from last step by
      // its (lo, hi) key.
      bool aFirst = a.c->order() < b.c->order();
      const Entry& lo = aFirst ? a : b;
      const Entry& hi = aFirst ? b : a;
      now.push_back({lo.c->order(), hi.c->order(), Ref<Collider2D>(lo.c), Ref<Collider2D>(hi.c)});
    }
  auto less = [](const Contact& x, const Contact& y) { return x.lo < y.lo || (x.lo == y.lo && x.hi < y.hi); };
  std::sort(now.begin(), now.end(), less);

  std::vector<Contact> before = std::move(contacts_);
  contacts_ = std::move(now);
  std::vector<std::pair<Phase, const Contact*>> events;
  size_t i = 0, j = 0;
  // Both lists must be sorted alike. With (1,2), (1,5) before and (1,5), (3,4) now, the events are
  // exit (1,2), stay (1,5), then enter and stay (3,4).
  while (i < before.size() || j < contacts_.size()) {
    if (j == contacts_.size() || (i < before.size() && less(before[i], contacts_[j]))) {
      events.emplace_back(Phase::Exit, &before[i++]);
    } else if (i == before.size() || less(contacts_[j], before[i])) {
      events.emplace_back(Phase::Enter, &contacts_[j]);
      events.emplace_back(Phase::Stay, &contacts_[j++]);
    } else {
      events.emplace_back(Phase::Stay, &contacts_[j]);
      ++i;
      ++j;
    }
  }
  // The events point into before and contacts_, so neither may change until this loop ends.
  for (auto& [phase, c] : events) report(*c, phase);
}

void Physics2D::report(const Contact& c, Phase phase) {
  static constexpr const char* kNames[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
  for (int side = 0; side < 2; ++side) {
    const Ref<Collider2D>& self = side == 0 ? c.a : c.b;
    const Ref<Collider2D>& other = side == 0 ? c.b : c.a;
    Collider2D* me = self.get();
    if (!me) continue;
    // Handles, since a hook on the first object may free the second; an empty one receives
    // nothing.
    Ref<GameObject> receivers[2] = {Ref<GameObject>(me->gameObject()), {}};
    if (Rigidbody2D* rb = me->attachedRigidbody(); rb && rb->gameObject() != me->gameObject())
      receivers[1] = rb->gameObject();
    for (const Ref<GameObject>& r : receivers)
      deliverToComponents(r, kTrigger2DHooks, kNames[static_cast<int>(phase)], [&](Component& comp) {
        // Fetched again for every hook, as an earlier one may have freed the other collider.
        Collider2D* o = other.get();
        if (!o) return;
        switch (phase) {
          case Phase::Enter: comp.OnTriggerEnter2D(*o); break;
          case Phase::Stay: comp.OnTriggerStay2D(*o); break;
          case Phase::Exit: comp.OnTriggerExit2D(*o); break;
        }
      });
  }
}

}  // namespace engine
