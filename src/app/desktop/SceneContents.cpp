/*
 * Gathers what a frame has to draw, sorted into lists by kind. A walk over the whole hierarchy
 * finds the candidate components and is repeated only when the engine or the structure version
 * changes. On each call collect() then filters that list by current state and orders the canvases,
 * so switching an object on or off needs no new walk.
 */
#include "app/desktop/SceneContents.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace app {
namespace {

// The components that may be drawn, by kind, in creation order. Which ones there are and where
// they hang changes only with the hierarchy's structure, so the list is made again only then;
// what is active, enabled or playing is looked at every frame.
struct Candidate {
  enum Kind : uint8_t { Shape, Line, Particles, WorldUi, RootCanvas } kind;
  Component* component;
  GameObject* object;
};

// The cache is static and has no lock, so calls must not overlap between threads. The returned
// list is refilled in place by a later rebuild, and its raw pointers rely on the structure version
// changing whenever a component or object goes away.
const std::vector<Candidate>& candidates(const Engine& engine) {
  static const Engine* seenEngine = nullptr;
  static uint64_t seenVersion = ~uint64_t{0};
  static std::vector<Candidate> list;
  if (seenEngine == &engine && seenVersion == GameObject::structureVersion()) return list;
  list.clear();
  engine.forEachObject([&](GameObject* o) {
    if (o->destroyPending()) return;
    const Transform* parent = o->transform().parent();
    for (auto& c : o->components()) {
      Component* comp = c.get();
      if (dynamic_cast<ShapeRenderer*>(comp)) {
        list.push_back({Candidate::Shape, comp, o});
      } else if (dynamic_cast<LineRenderer*>(comp)) {
        list.push_back({Candidate::Line, comp, o});
      } else if (dynamic_cast<ParticleSystem*>(comp)) {
        list.push_back({Candidate::Particles, comp, o});
      } else if (dynamic_cast<RectTransform*>(comp)) {
        // The roots of UI trees outside any canvas.
        bool treeRoot = !parent || !parent->gameObject()->getComponent<RectTransform>();
        // A panel whose child is also a RectTransform gives one entry, for the panel; the child is
        // left to whoever draws the tree.
        if (treeRoot && !o->getComponentInParent<Canvas>()) list.push_back({Candidate::WorldUi, comp, o});
      } else if (dynamic_cast<Canvas*>(comp)) {
        // A canvas below another object is not listed.
        if (!parent) list.push_back({Candidate::RootCanvas, comp, o});
      }
    }
  });
  seenEngine = &engine;
  seenVersion = GameObject::structureVersion();
  return list;
}

}  // namespace

SceneContents SceneContents::collect(const Engine& engine) {
  SceneContents s;
  for (const Candidate& c : candidates(engine)) {
    // Pending destruction is tested again because the object may have been marked since the list
    // was made.
    if (c.object->destroyPending() || !c.object->activeInHierarchy() || !c.component->enabled()) continue;
    switch (c.kind) {
      // The kind was set after a matching dynamic_cast, so a static_cast suffices here.
      case Candidate::Shape: s.shapes.push_back(static_cast<ShapeRenderer*>(c.component)); break;
      case Candidate::Line: s.lines.push_back(static_cast<LineRenderer*>(c.component)); break;
      case Candidate::Particles:
        if (auto* ps = static_cast<ParticleSystem*>(c.component); ps->isPlaying()) s.particles.push_back(ps);
        break;
      case Candidate::WorldUi: s.worldUi.push_back(static_cast<RectTransform*>(c.component)); break;
      case Candidate::RootCanvas: s.canvases.push_back(static_cast<Canvas*>(c.component)); break;
    }
  }
  // Canvases with equal order keep their creation order: orders 1, 0, 1 become 0, the first 1,
  // then the second.
  std::stable_sort(s.canvases.begin(), s.canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return s;
}

}  // namespace app
