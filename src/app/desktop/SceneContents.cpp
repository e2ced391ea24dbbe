#include "app/desktop/SceneContents.h"

#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace app {

SceneContents SceneContents::collect(const Engine& engine) {
  SceneContents s;
  engine.forEachObject([&](GameObject* o) {
    if (o->destroyPending() || !o->activeInHierarchy()) return;
    const Transform* parent = o->transform().parent();
    for (auto& c : o->components()) {
      Component* comp = c.get();
      if (!comp->enabled()) continue;
      if (auto* sr = dynamic_cast<ShapeRenderer*>(comp)) {
        s.shapes.push_back(sr);
      } else if (auto* lr = dynamic_cast<LineRenderer*>(comp)) {
        s.lines.push_back(lr);
      } else if (auto* ps = dynamic_cast<ParticleSystem*>(comp)) {
        if (ps->isPlaying()) s.particles.push_back(ps);
      } else if (auto* rt = dynamic_cast<RectTransform*>(comp)) {
        bool treeRoot = !parent || !parent->gameObject()->getComponent<RectTransform>();
        if (treeRoot && !o->getComponentInParent<Canvas>()) s.worldUi.push_back(rt);
      } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
        if (!parent) s.canvases.push_back(cv);
      }
    }
  });
  std::stable_sort(s.canvases.begin(), s.canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return s;
}

}  // namespace app
