#include "app/desktop/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/PictureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace app {
namespace {

float channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// A title of a popup panel stands on a ribbon in the colour the name gives.
std::optional<Color> ribbonOf(const GameObject* obj) {
  const Transform* parent = obj->transform().parent();
  if (!parent || parent->gameObject()->name() != "main") return std::nullopt;
  const std::string& n = obj->name();
  if (n == "win_obj") return Color{0.92f, 0.45f, 0.08f};
  if (n == "lose_obj") return Color{0.3f, 0.36f, 0.52f};
  if (n == "title") return Color{0.8f, 0.22f, 0.3f};
  return std::nullopt;
}

// The picture a popup shows above its title, by the popup's name.
const char* popupIcon(const GameObject* title) {
  for (const Transform* t = title->transform().parent(); t; t = t->parent()) {
    const std::string& n = t->gameObject()->name();
    if (n.size() < 5 || n.compare(n.size() - 5, 5, "Popup") != 0) continue;
    static const std::pair<const char*, const char*> icons[] = {
        {"Daily", "calendar"}, {"Wheel", "wheel"}, {"Summon", "summon"}, {"Dictionary", "collection"},
        {"Collection", "collection"}, {"Setting", "settings"}, {"Gift", "gift"}, {"LuckyBox", "chest"},
        {"Offline", "coin"}, {"NewMap", "star"}, {"Rating", "star"}, {"Only1Time", "gem"}, {"Delete", "delete"},
        {"NewLevel", "star"}};
    for (const auto& [key, icon] : icons)
      if (n.find(key) != std::string::npos) return icon;
    return nullptr;
  }
  return nullptr;
}

// A rectangle with rounded corners, as one convex polygon.
void roundedRect(DrawList& out, SDL_FRect r, float radius, SDL_Color col) {
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  if (radius < 1.5f) {
    out.rect(r.x, r.y, r.w, r.h, col);
    return;
  }
  constexpr int kSteps = 5;
  SDL_FPoint pts[4 * (kSteps + 1)];
  int n = 0;
  const SDL_FPoint centres[4] = {{r.x + r.w - radius, r.y + radius}, {r.x + r.w - radius, r.y + r.h - radius},
                                 {r.x + radius, r.y + r.h - radius}, {r.x + radius, r.y + radius}};
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i <= kSteps; ++i) {
      float a = (-90.0f + 90.0f * static_cast<float>(k) + 90.0f * static_cast<float>(i) / kSteps) * kDeg2Rad;
      pts[n++] = {centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius};
    }
  out.polygon(pts, n, col);
}

}  // namespace

bool UiDrawer::moneyText(const Text& text) {
  const GameObject* o = text.gameObject();
  const Transform* p = o->transform().parent();
  return o->name().rfind("money", 0) == 0 || (p && p->gameObject()->name().rfind("money", 0) == 0);
}

float UiDrawer::luminance(const Color& c) {
  return 0.2126f * channel(std::clamp(c.r, 0.0f, 1.0f)) + 0.7152f * channel(std::clamp(c.g, 0.0f, 1.0f)) +
         0.0722f * channel(std::clamp(c.b, 0.0f, 1.0f));
}

float UiDrawer::contrast(const Color& a, const Color& b) {
  float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color UiDrawer::readableOn(const Color& text, const Color& backdrop) {
  if (contrast(text, backdrop) >= 4.5f) return text;
  const Color dark{0.1f, 0.1f, 0.16f, text.a}, light{1, 1, 1, text.a};
  return contrast(dark, backdrop) >= contrast(light, backdrop) ? dark : light;
}

UiTurn UiTurn::then(float degrees, Vec2 pivot) const {
  float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
  // q -> R (q - pivot) + pivot, then this turn.
  Vec2 shift{pivot.x - (c * pivot.x - s * pivot.y), pivot.y - (s * pivot.x + c * pivot.y)};
  UiTurn out;
  out.cs = cs * c - sn * s;
  out.sn = sn * c + cs * s;
  Vec2 t = apply(shift);
  out.tx = t.x;
  out.ty = t.y;
  return out;
}

void UiDrawer::drawTree(const GameObject* obj, const Rect& rect, const UiSpace& space, const ScreenMap& map, DrawList& out,
                        bool ownScale, float parentAngle, Color backdrop, const UiTurn& turn) {
  if (!obj || !obj->activeSelf() || obj->destroyPending()) return;
  Vec3 s = ownScale ? obj->transform().localScale() : Vec3::one();
  auto* rt = obj->getComponent<RectTransform>();
  Vec2 pv = rt ? Vec2{rect.x + rect.w * rt->pivot.x, rect.y + rect.h * rt->pivot.y} : rect.center();
  Rect own{pv.x + (rect.x - pv.x) * s.x, pv.y + (rect.y - pv.y) * s.y, rect.w * s.x, rect.h * s.y};
  if (own.w < 0) { own.x += own.w; own.w = -own.w; }
  if (own.h < 0) { own.y += own.h; own.h = -own.h; }
  Rect ownRoot = space.apply(own);
  Vec2 pvRoot = space.apply(pv);
  // Turned by the ancestors: the rectangle moves with its centre, the pivot with itself.
  Vec2 centre = ownRoot.center(), turned = turn.apply(centre);
  ownRoot.x += turned.x - centre.x;
  ownRoot.y += turned.y - centre.y;
  Vec2 pvTurned = turn.apply(pvRoot);
  SDL_FRect scr = map.toScreen(ownRoot);
  float unitPixels = std::fabs(space.scale.y * s.y * map.ky);
  float angle = parentAngle, ownAngle = 0;
  if (ownScale) {
    float z = obj->transform().localEulerAngles().z;
    ownAngle = z > 180 ? z - 360 : z;
    angle += ownAngle;
  }
  SDL_FPoint pivotScreen{map.ox + pvTurned.x * map.kx, map.oy - pvTurned.y * map.ky};
  const UiTurn childTurn = ownAngle != 0 ? turn.then(ownAngle, pvRoot) : turn;

  if (scr.w > 0.01f || scr.h > 0.01f) {
    auto* button = obj->getComponent<Button>();
    bool pressed = button && button->pressed();
    if (button && !button->interactable) ++greyDepth_;
    if (auto ribbon = ribbonOf(obj)) {
      float tail = scr.h * 0.35f;
      SDL_Color dark = toSdl(Color{ribbon->r * 0.6f, ribbon->g * 0.6f, ribbon->b * 0.6f});
      out.rect(scr.x - tail * 1.6f, scr.y + scr.h * 0.22f, tail * 2, scr.h * 0.78f, dark);
      out.rect(scr.x + scr.w - tail * 0.4f, scr.y + scr.h * 0.22f, tail * 2, scr.h * 0.78f, dark);
      roundedRect(out, {scr.x, scr.y, scr.w, scr.h * 0.9f}, scr.h * 0.2f, toSdl(*ribbon));
      backdrop = *ribbon;
    }
    for (auto& c : obj->components()) {
      if (!c->enabled()) continue;
      if (auto* img = dynamic_cast<const Image*>(c.get())) {
        if (!drawPicture(*img, scr, angle, pressed, out)) drawImage(*img, scr, pivotScreen, angle, pressed, out);
        // What stands on an opaque plain image is read against it; on a see-through one, against
        // a scene that may be anything.
        if (img->sprite.empty() && !(img->type == Image::Type::Filled && img->fillAmount < 1)) {
          if (img->color.a >= 0.85f) backdrop = {img->color.r, img->color.g, img->color.b, 1};
          else if (img->color.a >= 0.3f) backdrop = {0, 0, 0, 0};
        }
      } else if (auto* txt = dynamic_cast<const Text*>(c.get())) {
        if (!tierBadge(*txt, scr, unitPixels, out)) drawText(*txt, scr, unitPixels, out, backdrop);
        rewardIcon(*txt, scr, unitPixels, out);
      }
    }
    // A win or loss title has its picture above the ribbon, other popups' titles theirs.
    bool result = obj->name() == "win_obj" || obj->name() == "lose_obj";
    const char* pic = result ? (obj->name() == "win_obj" ? "win" : "loss") : ribbonOf(obj) ? popupIcon(obj) : nullptr;
    if (pic) {
      if (out.pictures() && out.pictures()->has(pic)) {
        float d = scr.h * 1.5f;
        out.picture({pic, {scr.x + scr.w / 2 - d / 2, scr.y - d * 1.02f, d, d}});
      }
    }
  }

  UiSpace child{{space.scale.x * s.x, space.scale.y * s.y}, space.apply(Vec2{pv.x * (1 - s.x), pv.y * (1 - s.y)})};
  for (Transform* t : obj->transform().children()) {
    const GameObject* c = t->gameObject();
    auto* crt = c->getComponent<RectTransform>();
    drawTree(c, crt ? crt->rectIn(rect) : rect, child, map, out, true, angle, backdrop, childTurn);
  }
  if (scr.w > 0.01f || scr.h > 0.01f)
    if (auto* button = obj->getComponent<Button>(); button && !button->interactable) --greyDepth_;
}

Color UiDrawer::shown(const Color& c) {
  if (greyDepth_ <= 0) return c;
  // Inside a button that cannot be used: grey, a little darker, so it reads as unavailable.
  float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  float g = 0.35f + 0.45f * l;
  return {g, g, g, c.a};
}

void UiDrawer::drawImage(const Image& image, const SDL_FRect& r, SDL_FPoint pivot, float angle, bool pressed, DrawList& out) {
  Color c = shown(image.color);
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
    // Buttons and panels (popup "main" panels, "Panel..." wallets, trays) have rounded corners;
    // what covers the screen from its top-left corner (backdrops, overlays), fill bars and other
    // plain images stay square. A button stands on a darker lip with a
    // light band across its top, and sinks onto the lip while pressed.
    const GameObject* o = image.gameObject();
    bool button = o->getComponent<Button>() != nullptr;
    const std::string& n = o->name();
    bool panel = button || n == "main" || n.rfind("Panel", 0) == 0 || n.find("tray") != std::string::npos;
    bool square = !panel || (f.x <= 0.5f && f.y <= 0.5f) || filled || f.h < 8;
    float radius = square ? 0 : std::min(std::min(f.w, f.h) * 0.24f, 28.0f);
    if (button && !square) {
      float lip = std::max(2.0f, f.h * 0.07f);
      SDL_Color dark = toSdl(Color{c.r * 0.62f, c.g * 0.62f, c.b * 0.62f, c.a});
      roundedRect(out, {f.x, f.y + lip, f.w, f.h - lip}, radius, dark);
      float sink = pressed ? lip * 0.7f : 0;
      roundedRect(out, {f.x, f.y + sink, f.w, f.h - lip}, radius, col);
      SDL_Color shine{255, 255, 255, static_cast<Uint8>(60 * c.a)};
      roundedRect(out, {f.x + radius * 0.5f, f.y + sink + f.h * 0.08f, f.w - radius, f.h * 0.2f}, f.h * 0.1f, shine);
    } else {
      roundedRect(out, f, radius, col);
    }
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
  } else if (sp == "pill" && angle == 0) {
    roundedRect(out, f, f.h / 2, col);  // a switch's track: fully rounded ends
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

std::string UiDrawer::pictureOf(const Image& image) {
  // Plain discs named as coin or gem icons show those pictures.
  if (image.sprite.empty() || image.sprite == "circle") {
    const std::string& n = image.gameObject()->name();
    if (n.rfind("coin", 0) == 0 && n.find("icon") != std::string::npos) return "coin";
    if (n.rfind("gem", 0) == 0 && n.find("icon") != std::string::npos) return "gem";
  }
  return image.sprite;
}

bool UiDrawer::drawPicture(const Image& image, const SDL_FRect& r, float angle, bool pressed, DrawList& out) {
  PictureCache* pictures = out.pictures();
  const std::string sprite = pictureOf(image);
  if (sprite.empty() || !pictures) return false;
  if (!pictures->has(sprite)) {
    if (!pictures->known(sprite) || sprite != image.sprite) return false;
    // A picture of the table that is not there: a small disc stands in for it.
    Color c = image.sprite == "coin" ? Color{1, 0.8f, 0.15f, image.color.a} : image.sprite == "gem" ? Color{0.3f, 0.8f, 1, image.color.a}
                                                                                                  : image.color;
    float d = std::min(r.w, r.h) * 0.8f;
    out.ellipse(r.x + (r.w - d) / 2, r.y + (r.h - d) / 2, d, d, toSdl(c));
    return true;
  }
  if (image.type == Image::Type::Filled && !(image.fillAmount > 0)) return true;
  // Fitted into the rectangle, its proportions kept; the image's colour tints it (an empty key
  // slot is a dark key), pressed a little darker.
  float aspect = pictures->aspect(sprite);
  float w = r.w, h = r.h;
  if (w > h * aspect) w = h * aspect;
  else h = w / aspect;
  // The image's colour sets only the picture's brightness (its strongest channel) and alpha: a
  // dark colour is an empty key slot, a kind's colour leaves the picture as it is.
  float k = greyDepth_ > 0 ? 0.45f : std::max({image.color.r, image.color.g, image.color.b});
  if (pressed) k *= 0.85f;
  Color c{k, k, k, image.color.a};
  if (sprite == "arrow" && r.w > 1.6f * h) {
    // A long arrow (from one thing to another) is a trail of its picture along its length,
    // growing and firming toward the tip, so it reads as a way to go and not as a single icon.
    const int n = std::clamp(static_cast<int>(r.w / (h * 1.15f)), 2, 4);
    const float rad = angle * kDeg2Rad, dx = std::cos(rad), dy = -std::sin(rad);
    const float cx = r.x + r.w / 2, cy = r.y + r.h / 2, reach = r.w / 2 - h / 2;
    for (int i = 0; i < n; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(n - 1);
      const float side = h * (0.6f + 0.4f * t), along = -reach + 2 * reach * t;
      PictureOp op;
      op.name = sprite;
      op.rect = {cx + dx * along - side / 2, cy + dy * along - side / 2, side, side};
      op.angle = -angle;
      op.mod = toSdl(Color{k, k, k, image.color.a * (0.4f + 0.6f * t)});
      out.picture(std::move(op));
    }
    return true;
  }
  PictureOp op;
  op.name = sprite;
  op.rect = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
  op.angle = -angle;
  op.mod = toSdl(c);
  out.picture(std::move(op));
  return true;
}

bool UiDrawer::tierBadge(const Text& text, const SDL_FRect& r, float pixelsPerUnit, DrawList& out) {
  // A unit's tier written over its picture becomes a small badge at the picture's lower right.
  const GameObject* o = text.gameObject();
  const Transform* parent = o->transform().parent();
  const Image* img = parent ? parent->gameObject()->getComponent<Image>() : nullptr;
  if (o->name() != "tier" || !img || !out.pictures() || !out.pictures()->has(img->sprite)) return false;
  // At least the text's own size, as far as the picture leaves room for it.
  float d = std::max(12.0f, std::min(r.w, r.h) * 0.34f);
  d = std::max(d, std::min(static_cast<float>(text.fontSize) * pixelsPerUnit / 0.7f, std::min(r.w, r.h) * 0.45f));
  SDL_FRect disc{r.x + r.w - d * 1.05f, r.y + r.h - d * 1.05f, d, d};
  out.ellipse(disc.x, disc.y, d, d, SDL_Color{40, 60, 140, 235});
  TextOp op;
  op.text = text.text;
  op.pixels = d * 0.7f;
  op.bold = true;
  op.rect = {disc.x - d / 2, disc.y, d * 2, d};
  op.wrap = false;
  out.text(std::move(op));
  return true;
}

void UiDrawer::rewardIcon(const Text& text, const SDL_FRect& r, float pixelsPerUnit, DrawList& out) {
  // Rewards in a popup panel show what they pay: coins or gems, before the amount.
  const GameObject* o = text.gameObject();
  const std::string& n = o->name();
  const char* icon = n.rfind("txt_coin", 0) == 0 ? "coin" : n.rfind("txt_gem", 0) == 0 ? "gem" : nullptr;
  if (!icon || text.text.empty() || !out.pictures() || !out.pictures()->has(icon)) return;
  bool inPanel = false;
  for (const Transform* t = o->transform().parent(); t && !inPanel; t = t->parent()) inPanel = t->gameObject()->name() == "main";
  if (!inPanel) return;
  // Not when the panel already shows that icon beside it.
  if (const Transform* parent = o->transform().parent())
    for (const Transform* sibling : parent->children())
      if (const auto* img = sibling->gameObject()->getComponent<Image>(); img && pictureOf(*img) == icon) return;
  float px = static_cast<float>(text.fontSize) * pixelsPerUnit;
  float textW = static_cast<float>(text.text.size()) * px * 0.55f;
  float d = px * 1.3f;
  float x = text.alignment == Text::Align::Left ? r.x - d * 1.1f : r.x + r.w / 2 - textW / 2 - d * 1.15f;
  out.picture({icon, {x, r.y + r.h / 2 - d / 2, d, d}});
}

void UiDrawer::drawText(const Text& text, const SDL_FRect& r, float pixelsPerUnit, DrawList& out, Color backdrop) {
  TextOp op;
  op.text = text.text;
  if (!op.text.empty() && op.text[0] == '$' && moneyText(text) && out.pictures() && out.pictures()->has("coin"))
    op.text.erase(0, 1);  // the coin drawn before it says what the number is
  op.pixels = static_cast<float>(text.fontSize) * pixelsPerUnit;
  static const std::string kPlay = "\u25B6";  // a video offer's mark: drawn as the video picture
  if (op.text.rfind(kPlay, 0) == 0 && out.pictures() && out.pictures()->has("video")) {
    op.text.erase(0, kPlay.size());
    if (!op.text.empty() && op.text[0] == ' ') op.text.erase(0, 1);
    float d = op.pixels * 1.2f;
    float textW = static_cast<float>(op.text.size()) * op.pixels * 0.45f;
    float x = text.alignment == Text::Align::Left ? r.x : r.x + r.w / 2 - textW / 2 - d * 1.1f;
    if (text.alignment == Text::Align::Left) op.rect.x += d * 1.1f;
    else op.rect.x += d * 0.55f;
    out.picture({"video", {x, r.y + r.h / 2 - d / 2, d, d}});
  }
  op.bold = text.bold;
  op.rect = r;
  op.align = text.alignment;
  if (backdrop.a > 0) {
    op.color = toSdl(readableOn(text.color, backdrop));
  } else {
    // Over the scene: a shadow of the opposite lightness keeps the text readable on any ground.
    op.color = toSdl(text.color);
    bool light = luminance(text.color) > 0.3f;
    op.outline = light ? SDL_Color{25, 25, 35, static_cast<Uint8>(255 * text.color.a)} : SDL_Color{255, 255, 255, static_cast<Uint8>(255 * text.color.a)};
  }
  out.text(std::move(op));
}

}  // namespace app
