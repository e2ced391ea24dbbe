#include "units/Tutorial.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/GridSelection.h"
#include "game/LevelModel.h"
#include "game/PrefData.h"
#include "units/Ally.h"
#include "units/UnitFigure.h"

using namespace engine;

static void setActive(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// The last child of a buy button is its hand pointer.
void Tutorial::showHand(GameObject* button, bool on) {
  // Without the child count test, a button with no children would ask for child -1.
  if (!button || button->transform().childCount() == 0) return;
  button->transform().getChild(button->transform().childCount() - 1)->gameObject()->setActive(on);
}

// Clears all four buttons so that the delayed callback in LoadLevel can bring back just the one
// being taught.
void Tutorial::hideBuyButtons() {
  for (GameObject* b : {btn_buy_human, btn_not_huy_human, btn_buy_animal, btn_not_buy_animal}) setActive(b, false);
}

void Tutorial::SetBtns(GameObject* bh, GameObject* nbh, GameObject* ba, GameObject* nba) {
  btn_buy_human = bh;
  btn_not_huy_human = nbh;
  btn_buy_animal = ba;
  btn_not_buy_animal = nba;
  showHand(btn_buy_human, false);
  showHand(btn_buy_animal, false);
}

void Tutorial::LoadLevel(int level_index) {
  setActive(arrow_merge, false);
  Ref<Tutorial> self(this);
  if (level_index == 0) {
    Log::info("Comment đã bỏ đi step 1 của tutorial");
    if (PrefData::level_unlock() != 0) return;
    // An unreadable stored level also reads as 0, but it is a player with progress: never replace
    // their coins because of it.
    if (PrefData::level_unlock_readable()) {
      if (model) model->SetCoins(30);
      else PrefData::set_long_coin(30);
    }
    // The guided purchase is offered until it has been made. Offering it again after a restart or a
    // lost try would ask for a price that grows with every unit bought (22, then 82) against the
    // 30 coins granted here, and the overlay would then hide the start button for good.
    if (PrefData::human_spawn_count() > 0) return;
    hideBuyButtons();
    tween::delayedCall(0.3, [self] {
      if (Tutorial* t = self.get()) {
        setActive(t->fade_button, true);
        setActive(t->btn_buy_human, true);
        t->showHand(t->btn_buy_human, true);
      }
    });
  } else if (level_index == 1) {
    if (PrefData::animal_level() != 1 || PrefData::animal_spawn_count() != 1) return;
    hideBuyButtons();
    tween::delayedCall(0.3, [self] {
      if (Tutorial* t = self.get()) {
        setActive(t->fade_button, true);
        setActive(t->btn_buy_animal, true);
        t->showHand(t->btn_buy_animal, true);
      }
    });
  }
}

static size_t allyCount(const LevelModel* model) { return model ? model->allies.size() : 0; }

void Tutorial::OnClickBuyHuman() {
  setActive(fade_button, false);
  showHand(btn_buy_human, false);
  in_tutorial = PrefData::level_unlock() == 0 && allyCount(model) < 3;
  Ref<Tutorial> self(this);
  tween::delayedCall(0.5, [self] {
    Tutorial* t = self.get();
    if (t && PrefData::level_unlock() == 0 && allyCount(t->model) == 2) setActive(t->arrow_move_animal, true);
  });
}

void Tutorial::OnClickBuyAnimal() {
  setActive(fade_button, false);
  showHand(btn_buy_animal, false);
  in_tutorial = PrefData::level_unlock() == 1 && PrefData::animal_level() == 1 && allyCount(model) < 4;
  Ref<Tutorial> self(this);
  tween::delayedCall(0.5, [self] {
    Tutorial* t = self.get();
    if (t && PrefData::level_unlock() == 1 && PrefData::animal_level() == 1 && allyCount(t->model) > 2) setActive(t->arrow_merge, true);
  });
}

void Tutorial::OnMoveAlly() {
  in_tutorial = false;
  setActive(arrow_move_animal, false);
}

void Tutorial::OnMerge() {
  in_tutorial = false;
  setActive(arrow_merge, false);
}

bool Tutorial::CompleteTutorial() const {
  // activeInHierarchy makes a hint under a switched-off parent count as not showing.
  auto on = [](GameObject* o) { return o && o->activeInHierarchy(); };
  return !(on(arrow_merge) || on(arrow_move_animal) || on(fade_button) || in_tutorial);
}

void Tutorial::LateUpdate() {
  if (arrow_merge && arrow_merge->activeSelf()) placeMergeArrow();
  if (arrow_move_animal && arrow_move_animal->activeSelf()) placeMoveArrow();
}

// A figure's middle, where the player grabs it.
static Vec3 figureMiddle(const Ally* a) {
  // At scale 1 a human is 1.9 * 1.05 = 1.995 high, so the point lies about 0.9 above its feet.
  float h = unit_figure::height(a->animalType, a->transform().lossyScale().y);
  return a->transform().position() + Vec3{0, h * 0.45f, 0};
}

void Tutorial::placeMergeArrow() {
  LevelModel* lc = model;
  if (!lc) return;
  // The first pair of the same kind and tier (as a merge needs), from the one farther left.
  for (size_t i = 0; i < lc->allies.size(); ++i)
    for (size_t j = i + 1; j < lc->allies.size(); ++j) {
      Ally* a = lc->allies[i];
      Ally* b = lc->allies[j];
      if (a->animalType == b->animalType && a->evolution == b->evolution && a->evolution <= ::evolution::e9) {
        bool leftFirst = a->transform().position().x <= b->transform().position().x;
        placeArrow(arrow_merge, figureMiddle(leftFirst ? a : b), figureMiddle(leftFirst ? b : a));
        return;
      }
    }
}

// From the ranged unit to the free cell farthest back in its column, where it fights from behind
// the melee units.
void Tutorial::placeMoveArrow() {
  LevelModel* lc = model;
  if (!lc || !grid) return;
  const std::vector<Transform*>& cells = grid->grids;
  constexpr int kColumns = 5;
  for (Ally* a : lc->allies) {
    if (a->animalType != animal_type::human) continue;
    int index = grid->indexOf(a->grid);
    if (index < 0) return;
    for (int back = static_cast<int>(cells.size()) - kColumns + index % kColumns; back > index; back -= kColumns) {
      Transform* cell = cells[static_cast<size_t>(back)];
      bool taken = std::any_of(lc->allies.begin(), lc->allies.end(), [cell](Ally* o) { return o->grid == cell; });
      if (!taken) {
        placeArrow(arrow_move_animal, figureMiddle(a), cell->position());
        return;
      }
    }
    return;
  }
}

void Tutorial::placeArrow(GameObject* arrow, Vec3 from, Vec3 to) {
  Camera* cam = Camera::main();
  auto* rt = arrow->getComponent<RectTransform>();
  Canvas* canvas = gameObject()->getComponentInParent<Canvas>();
  // Written as a negated comparison so that a NaN scale is turned away along with zero and
  // negative ones, before the divisions below.
  if (!cam || !rt || !canvas || !(canvas->scaleFactor() > 0)) return;
  // Canvas units from screen pixels (y down; the canvas has y up).
  Engine& e = Engine::instance();
  float s = canvas->scaleFactor();
  // Measures from the screen centre. On a 1080 x 1920 screen at scale 2, pixel (740, 760) becomes
  // (100, 100).
  auto at = [&](Vec3 world) {
    Vec3 p = cam->WorldToScreenPoint(world);
    return Vec2{(p.x - static_cast<float>(e.screenWidth()) / 2) / s, (static_cast<float>(e.screenHeight()) / 2 - p.y) / s};
  };
  Vec2 a = at(from), b = at(to);
  Vec2 d{b.x - a.x, b.y - a.y};
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Points this close give no usable direction, so the arrow keeps its previous pose.
  if (len < 1) return;
  rt->anchoredPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  // Covers the middle 60% of the distance, leaving both units visible, but never shrinks below 80:
  // 200 gives 120, while 100 gives 80 rather than 60.
  rt->sizeDelta = {std::max(len * 0.6f, 80.0f), rt->sizeDelta.y};
  // atan2 yields -180 to 180 degrees, and negatives are wrapped: straight down is -90 and becomes
  // 270.
  float deg = std::atan2(d.y, d.x) / kDeg2Rad;
  arrow->transform().setLocalEulerAngles({0, 0, deg < 0 ? deg + 360 : deg});
}
