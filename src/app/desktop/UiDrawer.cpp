#include "app/desktop/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace app {

void UiDrawer::drawTree(const GameObject* obj, const Rect& rect, const UiSpace& space, const ScreenMap& map, DrawList& out,
                        bool ownScale) {
  if (!obj || !obj->activeSelf() || obj->destroyPending()) return;
  Vec3 s = ownScale ? obj->transform().localScale() : Vec3::one();
  auto* rt = obj->getComponent<RectTransform>();
  Vec2 pv = rt ? Vec2{rect.x + rect.w * rt->pivot.x, rect.y + rect.h * rt->pivot.y} : rect.center();
  Rect own{pv.x + (rect.x - pv.x) * s.x, pv.y + (rect.y - pv.y) * s.y, rect.w * s.x, rect.h * s.y};
  if (own.w < 0) { own.x += own.w; own.w = -own.w; }
  if (own.h < 0) { own.y += own.h; own.h = -own.h; }
  SDL_FRect scr = map.toScreen(space.apply(own));
  float unitPixels = std::fabs(space.scale.y * s.y * map.ky);

  if (scr.w > 0.01f || scr.h > 0.01f) {
    auto* button = obj->getComponent<Button>();
    bool pressed = button && button->pressed();
    for (auto& c : obj->components()) {
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<const Image*>(c.get()))
        drawImage(*img, scr, pressed, out);
      else if (auto* txt = dynamic_cast<const Text*>(c.get()))
        drawText(*txt, scr, unitPixels, out);
    }
  }

  UiSpace child{{space.scale.x * s.x, space.scale.y * s.y}, space.apply(Vec2{pv.x * (1 - s.x), pv.y * (1 - s.y)})};
  for (Transform* t : obj->transform().children()) {
    const GameObject* c = t->gameObject();
    auto* crt = c->getComponent<RectTransform>();
    drawTree(c, crt ? crt->rectIn(rect) : rect, child, map, out);
  }
}

void UiDrawer::drawImage(const Image& image, const SDL_FRect& r, bool pressed, DrawList& out) {
  Color c = image.color;
  if (pressed) c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
  SDL_Color col = toSdl(c);
  if (col.a == 0) return;
  float fill = image.type == Image::Type::Filled ? std::clamp(std::isfinite(image.fillAmount) ? image.fillAmount : 0.0f, 0.0f, 1.0f) : 1.0f;
  if (fill <= 0) return;
  bool round = image.sprite.find("circle") != std::string::npos || image.sprite.find("round") != std::string::npos;
  if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Radial360) {
    out.ellipse(r.x, r.y, r.w, r.h, col, 0, 360 * fill);
    return;
  }
  SDL_FRect f = r;
  if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Horizontal) f.w *= fill;
  if (image.type == Image::Type::Filled && image.fillMethod == Image::FillMethod::Vertical) {
    f.y += f.h * (1 - fill);  // fills from the bottom
    f.h *= fill;
  }
  if (round)
    out.ellipse(f.x, f.y, f.w, f.h, col);
  else
    out.rect(f.x, f.y, f.w, f.h, col);
}

void UiDrawer::drawText(const Text& text, const SDL_FRect& r, float pixelsPerUnit, DrawList& out) {
  TextOp op;
  op.text = text.text;
  op.pixels = static_cast<float>(text.fontSize) * pixelsPerUnit;
  op.bold = text.bold;
  op.rect = r;
  op.align = text.alignment;
  op.color = toSdl(text.color);
  out.text(std::move(op));
}

}  // namespace app
