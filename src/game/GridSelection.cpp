#include "game/GridSelection.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/input/WorldPointer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "foundation/Utils.h"
#include "game/LevelBonus.h"
#include "game/LevelModel.h"
#include "game/PrefData.h"
#include "units/DeletePopup.h"
#include "units/Deleting.h"
#include "platform/Haptics.h"
#include "units/Ally.h"
#include "units/UnitFigure.h"

using namespace engine;

Transform* GridSelection::current_grid = nullptr;

void GridSelection::Awake() {
  cam = Camera::main();
  grid_layer = Layers::mask(Layers::nameToLayer("grid"));
  ground_layer = ~(Layers::mask(Layers::nameToLayer("ally")) | Layers::mask(Layers::nameToLayer("enemy")));
  grids.clear();
  for (ShapeRenderer* s : grid_sprites) grids.push_back(&s->transform());
  // Allies are grabbed by their drawn figure, which stands taller than their pointer collider.
  Ref<GridSelection> self(this);
  WorldPointer::setPicker([self](Vec2 p) -> GameObject* {
    GridSelection* g = self.get();
    if (!g || !g->model) return nullptr;
    Ally* a = unit_figure::allyAt(p, g->model->allies);
    return a ? a->gameObject() : nullptr;
  });
}

void GridSelection::OnEnable() {
  if (reward) reward->setActive(PrefData::level_unlock() > 2);
}

void GridSelection::OnDestroy() {
  current_grid = nullptr;
  WorldPointer::setPicker({});
}

int GridSelection::indexOf(const Transform* cell) const {
  for (size_t i = 0; i < grids.size(); ++i)
    if (grids[i] == cell) return static_cast<int>(i);
  return -1;
}

bool GridSelection::highlighted(int i) const {
  return i >= 0 && static_cast<size_t>(i) < grid_sprites.size() && grid_sprites[static_cast<size_t>(i)]->enabled();
}

GridSelection::DropKind GridSelection::dropKindAt(int i) const {
  const LevelModel* lc = model;
  Ally* held = Ally::current;
  if (!lc || !held || i < 0 || static_cast<size_t>(i) >= grids.size()) return DropKind::none;
  const Transform* c = grids[static_cast<size_t>(i)];
  if (held->grid == c) return DropKind::move;  // back onto its own cell
  // As the drop decides: the first unit standing there.
  for (const Ally* a : lc->allies) {
    if (a == held || a->grid != c) continue;
    bool twin = a->animalType == held->animalType && a->evolution == held->evolution && a->evolution <= ::evolution::e9;
    return twin ? DropKind::merge : DropKind::none;
  }
  return DropKind::move;
}

void GridSelection::UnSelectGrid() {
  for (ShapeRenderer* s : grid_sprites) s->setEnabled(false);
  current_grid = nullptr;
}

std::optional<std::array<Vec2, 4>> GridSelection::screenQuad(int i) const {
  Camera* c = cam ? cam : Camera::main();
  if (!c || i < 0 || static_cast<size_t>(i) >= grid_sprites.size()) return std::nullopt;
  const ShapeRenderer* s = grid_sprites[static_cast<size_t>(i)];
  const Transform& t = s->transform();
  const float hx = s->size.x / 2, hz = s->size.z / 2;
  std::array<Vec2, 4> out;
  const Vec3 corners[4] = {{-hx, 0, -hz}, {hx, 0, -hz}, {hx, 0, hz}, {-hx, 0, hz}};
  for (int k = 0; k < 4; ++k) {
    Vec3 p = c->WorldToScreenPoint(t.transformPoint(corners[k]));
    if (p.z < c->nearClipPlane) return std::nullopt;
    out[static_cast<size_t>(k)] = {p.x, p.y};
  }
  return out;
}

void GridSelection::placeBin() const {
  GameObject* bin = btn_delete;
  auto* rt = bin ? bin->getComponent<RectTransform>() : nullptr;
  if (!rt || rt->sizeDelta.x <= 0) return;
  // The grid's extent on screen.
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  for (size_t i = 0; i < grid_sprites.size(); ++i)
    if (auto q = screenQuad(static_cast<int>(i)))
      for (Vec2 p : *q) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
      }
  if (left > right) return;
  const Engine& e = Engine::instance();
  const float sw = static_cast<float>(e.screenWidth()), sh = static_cast<float>(e.screenHeight());
  Rect now = rt->screenRect();
  const float w = now.w, h = now.h, gap = std::max(6.0f, w * 0.12f);
  // Right of the grid, level with its back half, where a wide window has room; otherwise above the
  // back row's right end.
  Rect want;
  if (right + gap + w <= sw - gap) want = {right + gap, std::max(gap, top), w, h};
  else want = {std::max(gap, right - w), std::max(gap, top - gap - h), w, h};
  want.x = std::clamp(want.x, 0.0f, std::max(0.0f, sw - w));
  want.y = std::clamp(want.y, 0.0f, std::max(0.0f, sh - h));
  // Screen pixels to canvas units (y up) at the bin's own scale.
  const float k = rt->sizeDelta.x / w;
  rt->anchoredPosition.x += (want.x - now.x) * k;
  rt->anchoredPosition.y -= (want.y - now.y) * k;
}

static void showDeleteButton(bool on, const GridSelection* grid) {
  GameObject* bin = grid->btn_delete;
  if (!bin) return;
  if (on && !bin->activeSelf()) {
    bin->setActive(true);
    grid->placeBin();
  } else if (!on) {
    bin->setActive(false);
  }
}

void GridSelection::Update() {
  Input& input = Engine::instance().input();
  // Only a held or just released pointer acts on the grid. The over-UI query hit-tests every
  // canvas, so an idle frame does not pay for it.
  if (!input.getMouseButton(0) && !input.getMouseButtonUp(0)) return;
  if (Utils::IsPointerOverUIElement() || LevelBonus::instance) return;
  const LevelModel* lc = model;
  if (!lc) return;
  bool unlocked = lc->cur_level > 1 || (lc->cur_level == 1 && lc->allies.size() >= 2);
  if (input.getMouseButton(0) && unlocked) {
    if (!cam) cam = Camera::main();
    if (!cam) return;
    RaycastHit hit;
    bool any = Physics::Raycast(cam->ScreenPointToRay(input.mousePosition()), hit, 100.0f, ground_layer);
    bool onCell = any && hit.collider && (Layers::mask(hit.collider->gameObject()->layer()) & grid_layer) != 0;
    if (any && Ally::current && hit.collider) {
      Ally::current->transform().setPosition(hit.point);
      showDeleteButton(lc->cur_level > 2, this);
    }
    Transform* cell = onCell && hit.collider ? &hit.collider->transform() : nullptr;
    // Where the ground under the pointer takes no drop, a unit held over another's figure aims at
    // that unit's cell: the figure stands above its cell, and a player drops onto the figure they
    // see.
    if (Ally::current && (!cell || dropKindAt(indexOf(cell)) == DropKind::none))
      if (Ally* under = unit_figure::allyAt(input.mousePosition(), lc->allies, false, Ally::current);
          under && under->grid && dropKindAt(indexOf(under->grid)) != DropKind::none)
        cell = under->grid;
    if (!cell) {
      UnSelectGrid();
    } else {
      for (ShapeRenderer* s : grid_sprites) s->setEnabled(false);
      int idx = indexOf(cell);
      // Where the held unit would land shows, a twin to merge with in its own colour; a cell
      // that would send it back stays dark.
      DropKind kind = Ally::current ? dropKindAt(idx) : DropKind::move;
      if (idx >= 0 && kind != DropKind::none) {
        ShapeRenderer* mark = grid_sprites[static_cast<size_t>(idx)];
        mark->color = kind == DropKind::merge ? kMergeColor : kMoveColor;
        mark->setEnabled(true);
      }
      if (cell != current_grid) {
        current_grid = cell;
        platform::Haptics::Vibrate(100);
      }
    }
    return;
  }
  if (input.getMouseButtonUp(0)) {
    drop();
    UnSelectGrid();
    showDeleteButton(false, this);
  }
}

void GridSelection::drop() {
  Ally* held = Ally::current;
  if (!held) return;
  LevelModel* lc = model;
  // Only a release on the bin itself offers the unit for deletion (the zone stays lit for a
  // frame after the pointer leaves it).
  RectTransform* zone = btn_delete && btn_delete->activeInHierarchy() ? btn_delete->getComponent<RectTransform>() : nullptr;
  const bool onBin = Deleting::holding && zone && zone->screenRect().contains(Engine::instance().input().mousePosition());
  DeletePopup* bin = onBin ? deletePopup : nullptr;
  if (bin) {
    // Released over the delete zone, which may lie over a cell: the drop aims at the zone only. The
    // unit goes back to where it stood and is offered for deletion, so that cancelling leaves it
    // there and confirming removes a unit that is still on the grid (not one a merge has already
    // handed back to its pool).
    SetAllyToGrid(held, held->grid);
    bin->Show(held);
  } else if (Transform* c = current_grid) {
    bool occupied = false;
    auto allies = lc->allies;  // a merge changes the registry
    for (Ally* a : allies) {
      occupied = occupied || a->grid == c;
      if (a != held && a->animalType == held->animalType && a->grid == c && a->evolution <= ::evolution::e9 &&
          a->evolution == held->evolution) {
        lc->WantMerge(a, held);
        break;
      }
      SetAllyToGrid(held, held->grid);
    }
    // Any empty cell takes the unit, also in the first lesson: its arrow may point at any free
    // cell, and the lesson is over with any move.
    if (!occupied) SetAllyToGrid(held, c);
  } else {
    SetAllyToGrid(held, held->grid);
  }
  held->PlayAnimFlyDown();
  Ally::current = nullptr;
}

void GridSelection::SetAllyToGrid(Ally* ally, Transform* grid) {
  if (!ally || !grid) return;
  if (ally->grid != grid && model) model->MoveInTeam(indexOf(ally->grid), indexOf(grid));
  ally->transform().setPosition(grid->position());
  ally->grid = grid;
}

void GridSelection::StartFight() {
  if (grid_obj) grid_obj->setActive(false);
}

void GridSelection::ReloadLevel() {
  if (grid_obj) grid_obj->setActive(true);
}
