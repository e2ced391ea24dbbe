#include "app/headless/PointerDriver.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/WorldPointer.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Popup.h"
#include "game/GridSelection.h"
#include "game/LevelBonus.h"
#include "game/LevelControl.h"
#include "meta/UIController.h"
#include "engine/physics/Collider.h"
#include "units/Ally.h"
#include "units/DeletePopup.h"
#include "units/UnitFigure.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec3;

namespace app {
namespace {

// A name without a slash gives one part, and "a/b" gives two. The result holds at least one part
// even for an empty text, which matches() needs for parts.back().
std::vector<std::string> split(const std::string& path) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1)
    out.push_back(path.substr(start, slash - start));
  out.push_back(path.substr(start));
  return out;
}

// The object's name is the last part; each earlier part names an ancestor, nearest last.
bool matches(const GameObject* o, const std::vector<std::string>& parts) {
  if (o->name() != parts.back()) return false;
  const engine::Transform* t = o->transform().parent();
  // Climbs the parents once, from the last but one part to the first, and may skip levels: for
  // "A/B/c" it seeks B above c, then A above B. With a single part the loop does not run and the
  // name alone decides.
  for (size_t i = parts.size() - 1; i-- > 0;) {
    while (t && t->gameObject()->name() != parts[i]) t = t->parent();
    if (!t) return false;
    // Step past the matched ancestor, so that "A/A/c" needs two objects named A.
    t = t->parent();
  }
  return true;
}

// The component that takes a press on `hit`, as the UI dispatcher chooses it.
GameObject* pointerTarget(GameObject* hit) {
  // The climb starts at the hit itself, so a press on a button's caption resolves to the button
  // around it.
  for (engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject()->components())
      if (c->wantsPointer() && c->isActiveAndEnabled()) return t->gameObject();
  return nullptr;
}

std::optional<Vec2> toScreen(Vec3 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return std::nullopt;
  Vec3 s = cam->WorldToScreenPoint(world);
  // A point at or behind the camera plane has no usable x and y, so it counts as not visible.
  if (s.z <= 0) return std::nullopt;
  return Vec2{s.x, s.y};
}

// The object must have a RectTransform; tap and drag test for one before they call.
Vec2 center(const GameObject* o) {
  engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
  return r.center();
}

bool onScreen(Vec2 p) {
  engine::Engine& e = engine::Engine::instance();
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(e.screenWidth()) && p.y <= static_cast<float>(e.screenHeight());
}

}  // namespace

GameObject* PointerDriver::findButton(const std::string& nameOrPath, std::string& error) {
  const std::vector<std::string> parts = split(nameOrPath);
  std::vector<GameObject*> activeHits;
  int inactive = 0;
  // The scene's buttons are listed once per change of its structure, not searched for each tap.
  const GameObject* last = nullptr;
  for (engine::Button* b : GameObject::findObjectsOfType<engine::Button>(true)) {
    GameObject* o = b->gameObject();
    // Relies on the buttons of one object following one another among the matches.
    if (o == last || !matches(o, parts)) continue;  // an object with two buttons counts once
    last = o;
    if (o->activeInHierarchy()) activeHits.push_back(o);
    else inactive++;
  }
  // Inactive objects of the same name do not make the choice ambiguous; they serve only to word
  // the error below.
  if (activeHits.size() == 1) return activeHits.front();
  if (activeHits.empty())
    error = inactive > 0 ? "button '" + nameOrPath + "' is not active" : "no button named '" + nameOrPath + "'";
  else
    error = std::to_string(activeHits.size()) + " active buttons match '" + nameOrPath +
            "'; name one by a path such as Parent/" + parts.back();
  return nullptr;
}

std::optional<Vec2> PointerDriver::unitPoint(const Ally& ally) {
  auto picks = [&](Vec2 p) {
    GameObject* hit = onScreen(p) ? engine::WorldPointer::objectUnder(p) : nullptr;
    return hit && hit->getComponentInParent<Ally>() == &ally;
  };
  // The middle first, then up and down the figure (a head above one in front, feet below one
  // behind), then its ring; every point must pick the unit by what is drawn there. Points are
  // tried on the unit's standing figure first, where the stand-in shapes would show it too, so
  // that a script presses the same pixels with or without the art folder (where a held unit
  // stands depends on the press); then on the drawn figure.
  auto livingAllies = []() -> const std::vector<Ally*>& {
    static const std::vector<Ally*> none;
    return LevelControl::instance ? LevelControl::instance->allies : none;
  };
  const std::optional<unit_figure::Figure> standing = unit_figure::standing(ally), drawn = unit_figure::of(ally);
  for (const std::optional<unit_figure::Figure>* f : {&standing, &drawn}) {
    if (!*f) continue;
    const engine::Rect& r = (*f)->rect;
    for (float fy : {0.5f, 0.35f, 0.2f, 0.1f, 0.65f, 0.8f, 0.92f})
      for (float fx : {0.5f, 0.3f, 0.7f})
        if (Vec2 p{r.x + r.w * fx, r.y + r.h * fy}; (f == &drawn || unit_figure::allyAt(p, livingAllies(), true) == &ally) && picks(p)) return p;
    if (picks((*f)->ringCentre)) return (*f)->ringCentre;
  }
  // Units the grid's picker does not list (a bonus layout's) are found by their colliders.
  for (float h : {0.5f, 0.8f, 0.3f, 1.2f, 1.6f, 2.0f, 2.5f, 0.1f}) {
    std::optional<Vec2> p = toScreen(ally.transform().position() + Vec3{0, h, 0});
    if (!p) return std::nullopt;
    if (picks(*p)) return p;
  }
  return std::nullopt;
}

std::optional<Vec2> PointerDriver::cellPoint(int cell) {
  LevelControl* lc = LevelControl::instance;
  if (!lc || !lc->grid || cell < 0 || static_cast<size_t>(cell) >= lc->grid->grids.size()) return std::nullopt;
  std::optional<Vec2> p = toScreen(lc->grid->grids[static_cast<size_t>(cell)]->position());
  if (p && !onScreen(*p)) return std::nullopt;
  return p;
}

std::optional<Vec2> PointerDriver::binPoint() {
  GameObject* zone = UIController::instace ? UIController::instace->btn_delete : nullptr;
  if (!zone || !zone->activeInHierarchy() || !zone->getComponent<engine::RectTransform>()) return std::nullopt;
  return center(zone);
}

// A press on a UI element never reaches the world below it: the name of the topmost one, if any.
std::string PointerDriver::coveredBy(Vec2 p) const {
  std::vector<GameObject*> hits = engine_.eventSystem().raycastAll(p);
  if (hits.empty()) return {};
  // Inside a popup the popup is named, the name its buttons are tapped by ("Only1TimePopup").
  for (engine::Transform* t = &hits.front()->transform(); t; t = t->parent())
    if (t->gameObject()->getComponent<Popup>()) return t->gameObject()->name();
  return hits.front()->name();
}

void PointerDriver::frames(int n) { engine_.runFrames(n); }

void PointerDriver::down(Vec2 p) {
  at_ = p;
  engine_.input().queueDown(p);
  frames(1);
}
void PointerDriver::move(Vec2 p) {
  at_ = p;
  engine_.input().queueMove(p);
  frames(1);
}
void PointerDriver::up() {
  engine_.input().queueUp();
  frames(1);
}

void PointerDriver::glide(Vec2 from, Vec2 to) {
  for (int i = 1; i <= kMoveSteps; ++i) {
    // The start itself is not sent and the last move lands on `to`: from x = 0 to x = 60 the moves
    // go to 10, 20 and so on up to 60.
    float t = static_cast<float>(i) / kMoveSteps;
    move(Vec2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
  }
}

// An active object on the stage that takes taps by its collider (the gift), by name.
static GameObject* findStageButton(const std::string& name) {
  for (ButtonCollider* b : GameObject::findObjectsOfType<ButtonCollider>())
    if (b->gameObject()->name() == name && b->gameObject()->activeInHierarchy()) return b->gameObject();
  return nullptr;
}

std::string PointerDriver::tapStage(GameObject* target) {
  auto* box = target->getComponent<engine::Collider>();
  std::optional<Vec2> p = toScreen(target->transform().position() + (box ? box->center : Vec3{}));
  if (!p || !onScreen(*p)) return "'" + target->name() + "' is off the screen";
  if (engine_.eventSystem().raycastAll(*p).size() > 0 || engine::WorldPointer::objectUnder(*p) != target)
    return "'" + target->name() + "' is covered";
  down(*p);
  engine_.input().queueUp(*p);
  frames(kSettleFrames);
  return {};
}

std::string PointerDriver::tap(const std::string& nameOrPath) {
  std::string error;
  GameObject* button = findButton(nameOrPath, error);
  if (!button) {
    if (GameObject* stage = findStageButton(nameOrPath)) return tapStage(stage);
    return error;
  }
  if (!button->getComponent<engine::RectTransform>()) return "'" + nameOrPath + "' is not a UI button";
  Vec2 c = center(button);
  if (!onScreen(c)) return "button '" + nameOrPath + "' is off the screen";
  // A tap lands on whatever is on top: a popup or overlay above the button takes it instead.
  std::vector<GameObject*> hits = engine_.eventSystem().raycastAll(c);
  GameObject* target = hits.empty() ? nullptr : pointerTarget(hits.front());
  if (target != button)
    return "button '" + nameOrPath + "' is covered by '" + (hits.empty() ? std::string("nothing") : hits.front()->name()) + "'";
  engine_.input().queueDown(c);
  frames(1);
  // The button may move or shrink during that frame (a popup still growing in at its creation):
  // a press it did not take is reported, and released off the screen so that nothing is clicked.
  GameObject* took = engine_.eventSystem().pressed();
  if (took != button) {
    engine_.input().queueUp(Vec2{-1, -1});
    frames(kSettleFrames);
    return "button '" + nameOrPath + "' did not take the press (" +
           (took ? "'" + took->name() + "' did" : std::string("nothing was under the pointer")) +
           "); it may still be opening, wait a moment";
  }
  // A popup that grows in (the consent question in its first frames) moves its buttons under the
  // pointer: the release waits until the button is under it again, as a finger held there would,
  // and is reported when it never is.
  // A button that its own press hid (an action on press) is released where it was.
  Ref<GameObject> pressed(button);
  auto over = [&] {
    if (!pressed || !pressed->activeInHierarchy()) return true;
    std::vector<GameObject*> now = engine_.eventSystem().raycastAll(c);
    return !now.empty() && pointerTarget(now.front()) == button;
  };
  for (int i = 0; i < kOpenWaitFrames && !over(); ++i) frames(1);
  if (!over()) {
    engine_.input().queueUp(Vec2{-1, -1});
    frames(kSettleFrames);
    return "button '" + nameOrPath +
           "' moved away from under the pointer before the release; its popup may still be opening, wait a moment";
  }
  engine_.input().queueUp(c);
  frames(kSettleFrames);
  return {};
}

std::string PointerDriver::grab(int cell) {
  LevelControl* lc = LevelControl::instance;
  if (!lc || !lc->grid) return "no grid in this scene";
  if (engine_.input().getMouseButton(0)) return "the pointer is already pressed; drop first";
  Ally* unit = nullptr;
  for (Ally* a : lc->allies)
    if (!a->dead && lc->grid->indexOf(a->grid) == cell) unit = a;
  if (!unit) return "no unit on cell " + std::to_string(cell);
  std::optional<Vec2> start = unitPoint(*unit);
  if (!start) {
    // Every point of the figure lies under a popup or other UI: name what covers it.
    std::optional<unit_figure::Figure> f = unit_figure::of(*unit);
    if (std::string cover = f ? coveredBy(f->rect.center()) : std::string(); !cover.empty())
      return "the unit on cell " + std::to_string(cell) + " is covered by '" + cover + "'";
    return "the unit on cell " + std::to_string(cell) + " cannot be reached by the pointer";
  }
  if (std::string cover = coveredBy(*start); !cover.empty())
    return "the unit on cell " + std::to_string(cell) + " is covered by '" + cover + "'";
  down(*start);
  frames(kSettleFrames);
  if (Ally::current != unit) {
    up();
    frames(kSettleFrames);
    return "pressing the unit on cell " + std::to_string(cell) + " did not pick it up";
  }
  return {};
}

std::string PointerDriver::drop(int cell) {
  if (!engine_.input().getMouseButton(0)) return "nothing is held; grab a unit first";
  std::string error;
  Vec2 from = at_;
  if (cell < 0) {
    // The bin shows once a unit is being dragged: start moving, then head for it.
    from = {at_.x, at_.y - 20};
    move(from);
  }
  std::optional<Vec2> target = cell >= 0 ? cellPoint(cell) : binPoint();
  if (!target) {
    error = cell >= 0 ? "cell " + std::to_string(cell) + " is not on the screen; the unit is dropped back"
                      : "no bin is shown; the unit is dropped back";
    target = from;
  }
  glide(from, *target);
  frames(kSettleFrames);
  up();
  frames(kSettleFrames);
  return error;
}

std::string PointerDriver::drag(int from, int to) {
  if (to >= 0 && !cellPoint(to)) return "cell " + std::to_string(to) + " is not on the screen";
  if (std::string e = grab(from); !e.empty()) return e;
  return drop(to);
}

std::string PointerDriver::sweep() {
  LevelControl* lc = LevelControl::instance;
  if (!LevelBonus::instance || !lc) return "no bonus layout is running";
  std::vector<Vec2> points;
  for (Ally* a : LevelBonus::instance->allies) {
    if (!a->gameObject()->activeInHierarchy()) continue;
    if (std::optional<Vec2> p = unitPoint(*a)) points.push_back(*p);
  }
  if (points.empty()) return "the bonus layout has no unit the pointer can reach";
  if (std::string cover = coveredBy(points.front()); !cover.empty()) return "the bonus layout is covered by '" + cover + "'";
  down(points.front());
  for (size_t i = 1; i < points.size(); ++i) glide(points[i - 1], points[i]);
  frames(kSettleFrames);
  up();
  frames(kSettleFrames);
  return {};
}

}  // namespace app
