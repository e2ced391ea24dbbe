/*
 * Records the children of the canvases into one reused draw list, in the order the contents give
 * them, then plays the list and flushes the batch.
 */
#include "app/desktop/UiRenderer.h"

#include "app/desktop/SceneContents.h"
#include "app/desktop/UiDrawer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace app {

void UiRenderer::draw(SDL_Renderer* renderer, TextCache& texts, const SceneContents& contents, int width, int height,
                      GeometryBatch& out, PictureCache* pictures) {
  list_.clear();
  list_.usePictures(pictures);
  list_.setScreen(static_cast<float>(width), static_cast<float>(height));
  for (const Canvas* canvas : contents.canvases) {
    float s = canvas->scaleFactor();
    // Written as a negation so that a NaN scale is skipped too, before the divisions by it.
    if (!(s > 0)) continue;
    // The canvas covers the screen in canvas units, as RectTransform::canvasRect lays it out.
    Rect root{0, 0, static_cast<float>(width) / s, static_cast<float>(height) / s};
    // At s = 2 and height 1080 the root is 540 units tall, and y = 540 maps to pixel 1080 - 540 *
    // 2 = 0.
    ScreenMap map{0, static_cast<float>(height), s, s};
    for (Transform* child : canvas->transform().children()) {
      const GameObject* c = child->gameObject();
      auto* rt = c->getComponent<RectTransform>();
      UiDrawer::drawTree(c, rt ? rt->rectIn(root) : root, UiSpace{}, map, list_);
    }
  }
  list_.playAll(renderer, texts, out, pictures);
  out.flush(renderer);
}

}  // namespace app
