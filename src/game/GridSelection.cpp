#include "game/GridSelection.h"

#include "engine/input/Input.h"
#include "engine/input/WorldPointer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "foundation/Utils.h"
#include "game/LevelBonus.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "units/DeletePopup.h"
#include "units/Deleting.h"
#include "meta/UIController.h"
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
  WorldPointer::setPicker([](Vec2 p) -> GameObject* {
    Ally* a = unit_figure::allyAt(p);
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

void GridSelection::UnSelectGrid() {
  for (ShapeRenderer* s : grid_sprites) s->setEnabled(false);
  current_grid = nullptr;
}

static void showDeleteButton(bool on) {
  if (UIController::instace && UIController::instace->btn_delete) UIController::instace->btn_delete->setActive(on);
}

void GridSelection::Update() {
  Input& input = Engine::instance().input();
  // Only a held or just released pointer acts on the grid. The over-UI query hit-tests every
  // canvas, so an idle frame does not pay for it.
  if (!input.getMouseButton(0) && !input.getMouseButtonUp(0)) return;
  if (Utils::IsPointerOverUIElement() || LevelBonus::instance) return;
  LevelControl* lc = LevelControl::instance;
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
      showDeleteButton(lc->cur_level > 2);
    }
    if (!onCell) {
      UnSelectGrid();
    } else if (hit.collider) {
      Transform* cell = &hit.collider->transform();
      for (ShapeRenderer* s : grid_sprites) s->setEnabled(false);
      int idx = indexOf(cell);
      if (idx >= 0) grid_sprites[static_cast<size_t>(idx)]->setEnabled(true);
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
    showDeleteButton(false);
  }
}

void GridSelection::drop() {
  Ally* held = Ally::current;
  if (!held) return;
  LevelControl* lc = LevelControl::instance;
  DeletePopup* bin = Deleting::holding && UIController::instace ? UIController::instace->deletePopup : nullptr;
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
        lc->Merge(a, held, a->animalType);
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
  if (ally->grid != grid && LevelControl::instance) LevelControl::instance->MoveAllyToNewGrid(ally->grid, grid);
  ally->transform().setPosition(grid->position());
  ally->grid = grid;
}

void GridSelection::StartFight() {
  if (grid_obj) grid_obj->setActive(false);
}

void GridSelection::ReloadLevel() {
  if (grid_obj) grid_obj->setActive(true);
}
