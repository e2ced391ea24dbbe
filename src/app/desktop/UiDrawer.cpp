#include "app/desktop/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/PictureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace app {

void UiDrawer::drawTree(const GameObject* obj, const Rect& rect, const UiSpace& space, const ScreenMap& map, DrawList& out,
                        bool ownScale, float parentAngle) {
  if (!obj || !obj->activeSelf() || obj->destroyPending()) return;
  Vec3 s = ownScale ? obj->transform().localScale() : Vec3::one();
  auto* rt = obj->getComponent<RectTransform>();
  Vec2 pv = rt ? Vec2{rect.x + rect.w * rt->pivot.x, rect.y + rect.h * rt->pivot.y} : rect.center();
  Rect own{pv.x + (rect.x - pv.x) * s.x, pv.y + (rect.y - pv.y) * s.y, rect.w * s.x, rect.h * s.y};
  if (own.w < 0) { own.x += own.w; own.w = -own.w; }
  if (own.h < 0) { own.y += own.h; own.h = -own.h; }
  SDL_FRect scr = map.toScreen(space.apply(own));
  float unitPixels = std::fabs(space.scale.y * s.y * map.ky);
  float angle = parentAngle;
  if (ownScale) {
    float z = obj->transform().localEulerAngles().z;
    angle += z > 180 ? z - 360 : z;
  }
  Vec2 pvRoot = space.apply(pv);
  SDL_FPoint pivotScreen{map.ox + pvRoot.x * map.kx, map.oy - pvRoot.y * map.ky};

  if (scr.w > 0.01f || scr.h > 0.01f) {
    auto* button = obj->getComponent<Button>();
    bool pressed = button && button->pressed();
    for (auto& c : obj->components()) {
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<const Image*>(c.get())) {
        if (!drawPicture(*img, scr, angle, pressed, out)) drawImage(*img, scr, pivotScreen, angle, pressed, out);
      } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
        drawText(*txt, scr, unitPixels, out);
      }
    }
  }

  UiSpace child{{space.scale.x * s.x, space.scale.y * s.y}, space.apply(Vec2{pv.x * (1 - s.x), pv.y * (1 - s.y)})};
  for (Transform* t : obj->transform().children()) {
    const GameObject* c = t->gameObject();
    auto* crt = c->getComponent<RectTransform>();
    drawTree(c, crt ? crt->rectIn(rect) : rect, child, map, out, true, angle);
  }
}

void UiDrawer::drawImage(const Image& image, const SDL_FRect& r, SDL_FPoint pivot, float angle, bool pressed, DrawList& out) {
  Color c = image.color;
  if (pressed) c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
  SDL_Color col = toSdl(c);
  if (col.a == 0) return;
  bool filled = image.type == Image::Type::Filled;
  float fill = filled ? std::clamp(std::isfinite(image.fillAmount) ? image.fillAmount : 0.0f, 0.0f, 1.0f) : 1.0f;
  if (fill <= 0) return;
  SDL_FRect f = r;
  if (filled && image.fillMethod == Image::FillMethod::Horizontal) f.w *= fill;
  if (filled && image.fillMethod == Image::FillMethod::Vertical) {
    f.y += f.h * (1 - fill);  // fills from the bottom
    f.h *= fill;
  }
  bool radial = filled && image.fillMethod == Image::FillMethod::Radial360;
  if (angle == 0 && !radial && image.sprite.empty()) {
    out.rect(f.x, f.y, f.w, f.h, col);
    return;
  }
  // Shapes in the rectangle's unit square (x right, y down), turned about the pivot.
  float rad = -angle * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
  auto polygon = [&](std::initializer_list<SDL_FPoint> unit) {
    SDL_FPoint pts[40];
    int n = 0;
    for (SDL_FPoint u : unit) {
      if (n == 40) break;
      float x = f.x + u.x * f.w - pivot.x, y = f.y + u.y * f.h - pivot.y;
      pts[n++] = {pivot.x + x * cs - y * sn, pivot.y + x * sn + y * cs};
    }
    out.polygon(pts, n, col);
  };
  auto pie = [&](float from, float sweep) {
    int steps = std::max(3, static_cast<int>(std::ceil(sweep / 10.0f)));
    auto at = [&](float deg) { return SDL_FPoint{0.5f + 0.5f * std::sin(deg * kDeg2Rad), 0.5f - 0.5f * std::cos(deg * kDeg2Rad)}; };
    for (int i = 0; i < steps; ++i)
      polygon({{0.5f, 0.5f}, at(from + sweep * static_cast<float>(i) / static_cast<float>(steps)),
               at(from + sweep * static_cast<float>(i + 1) / static_cast<float>(steps))});
  };
  const std::string& sp = image.sprite;
  if (radial) {
    pie(0, 360 * fill);
  } else if (sp.find("circle") != std::string::npos || sp.find("round") != std::string::npos) {
    pie(0, 360);
  } else if (sp.find("arrow") != std::string::npos) {
    polygon({{0, 0.35f}, {0.6f, 0.35f}, {0.6f, 0.65f}, {0, 0.65f}});
    polygon({{0.6f, 0}, {1, 0.5f}, {0.6f, 1}});
  } else if (sp.find("hand") != std::string::npos) {
    polygon({{0, 0}, {0.85f, 0.4f}, {0.5f, 0.5f}, {0.4f, 0.85f}});
    polygon({{0.45f, 0.45f}, {0.55f, 0.45f}, {1, 0.9f}, {0.9f, 1}});
  } else {
    polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  }
}

bool UiDrawer::drawPicture(const Image& image, const SDL_FRect& r, float angle, bool pressed, DrawList& out) {
  PictureCache* pictures = out.pictures();
  if (image.sprite.empty() || !pictures || !pictures->has(image.sprite)) return false;
  if (image.type == Image::Type::Filled && !(image.fillAmount > 0)) return true;
  // Fitted into the rectangle, its proportions kept; the image's colour tints it (an empty key
  // slot is a dark key), pressed a little darker.
  float aspect = pictures->aspect(image.sprite);
  float w = r.w, h = r.h;
  if (w > h * aspect) w = h * aspect;
  else h = w / aspect;
  Color c = image.color;
  if (pressed) c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
  PictureOp op;
  op.name = image.sprite;
  op.rect = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
  op.angle = -angle;
  op.mod = toSdl(c);
  out.picture(std::move(op));
  return true;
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
