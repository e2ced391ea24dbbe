#include "app/headless/StateDump.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

#include "ads/PopupGDPR.h"
#include "engine/core/BoundedJson.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "foundation/Popup.h"
#include "game/BonusRW.h"
#include "game/GridSelection.h"
#include "game/LevelBonus.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/NotiPopup.h"
#include "meta/UIController.h"
#include "meta/WinPopup.h"
#include "units/Ally.h"
#include "units/Enemy.h"
#include "units/Deleting.h"
#include "units/Tutorial.h"
#include "units/UnitFigure.h"
#include "meta/LuckyWheelPopup.h"
#include "platform/AdVideoOverlay.h"
#include "engine/ui/RectTransform.h"

using engine::GameObject;
using json = nlohmann::ordered_json;

namespace app {
namespace {

// Any value other than human reads as "animal".
const char* kindName(animal_type k) { return k == animal_type::human ? "human" : "animal"; }

const char* resultName(::winstatus w) {
  switch (w) {
    case ::winstatus::win: return "win";
    case ::winstatus::lose: return "lose";
    default: return "none";
  }
}

// Null counts as inactive, so callers can pass optional objects unchecked.
bool active(const GameObject* o) { return o && o->activeInHierarchy(); }

double tenth(float v) { return std::round(static_cast<double>(v) * 10.0) / 10.0; }

json rectJson(const engine::Rect& r) {
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.w) || !std::isfinite(r.h)) return nullptr;
  return json::array({tenth(r.x), tenth(r.y), tenth(r.w), tenth(r.h)});
}

// Where a unit is drawn: its figure's rectangle in window pixels, as the renderer lays it out.
template <class Unit>
json unitJson(const Unit& u, json cell) {
  std::optional<unit_figure::Figure> f = u.gameObject()->activeInHierarchy() ? unit_figure::of(u) : std::nullopt;
  return {{"kind", kindName(u.animalType)},
          {"tier", static_cast<int>(u.evolution) + 1},
          {"cell", std::move(cell)},
          {"hp", u.hp},
          {"curhp", u.curhp},
          {"dead", u.dead},
          {"rect", f ? rectJson(f->rect) : json(nullptr)}};
}

json alliesJson(const LevelControl& lc) {
  json out = json::array();
  // The living come first, then the dead, in one list; the "dead" field tells them apart.
  for (const auto* list : {&lc.allies, &lc.allies_dead})
    for (const Ally* a : *list) {
      // A missing grid and an ally without a cell both give a negative index, which is written as
      // a null cell.
      int idx = lc.grid ? lc.grid->indexOf(a->grid) : -1;
      out.push_back(unitJson(*a, idx >= 0 ? json(idx) : json(nullptr)));
    }
  return out;
}

json enemiesJson(const LevelControl& lc) {
  json out = json::array();
  // Enemies get a null cell, which keeps their entries the same shape as those of the allies.
  for (const auto* list : {&lc.enemies, &lc.enemies_dead})
    for (const Enemy* e : *list) out.push_back(unitJson(*e, nullptr));
  return out;
}

json teamJson() {
  std::string saved = PrefData::current_team();
  if (saved.empty()) return nullptr;
  // Bounded as the team reader is: the dump is printed, and printing recurses once per level.
  bool tooDeep = false;
  json parsed = engine::parseBoundedJson(saved, 8, tooDeep);
  return parsed.is_discarded() ? json(saved) : parsed;
}

// Active buttons below the given roots, then the indicator objects (badges, tutorial guidance,
// hands, the delete zone) that are active, each name once, in that order.
json visibleJson(const LevelControl* lc, const UIController* ui) {
  json out = json::array();
  std::set<std::string> seen;
  auto add = [&](const std::string& name) {
    // The set only filters out repeats; the array keeps the order in which names were first added.
    if (seen.insert(name).second) out.push_back(name);
  };
  for (const GameObject* root : {ui ? ui->gameObject() : nullptr, lc ? lc->start_ui : nullptr}) {
    // An inactive or null root leaves out its whole branch.
    if (!active(root)) continue;
    for (engine::Button* b : root->getComponentsInChildren<engine::Button>())
      if (b->isActiveAndEnabled()) add(b->gameObject()->name());
  }
  if (lc) {
    for (GameObject* o : {lc->i_animal4, lc->i_animal7, lc->i_human4, lc->i_human7, lc->notbuy_animal_hotx4,
                          lc->notbuy_animal_hotx3, lc->txt_all_positio_filled})
      if (active(o)) add(o->name());
    for (GameObject* b : {lc->buy_human, lc->buy_animal}) {
      // The tutorial's hand is the last child of its buy button.
      if (!active(b) || b->transform().childCount() == 0) continue;
      // The child count was tested above, so this index is valid.
      GameObject* hand = b->transform().getChild(b->transform().childCount() - 1)->gameObject();
      if (active(hand) && hand->name() == "hand") add(b->name() + "/hand");
    }
    if (const Tutorial* t = lc->tutorial)
      for (GameObject* o : {t->fade_button, t->arrow_merge, t->arrow_move_animal})
        if (active(o)) add(o->name());
  }
  if (ui && active(ui->btn_delete)) add(ui->btn_delete->name());
  return out;
}

std::vector<Popup*> openPopups() {
  std::vector<Popup*> out;
  // Being found in the scene is not enough; the popup must also report itself open.
  for (Popup* p : GameObject::findObjectsOfType<Popup>())
    if (p->isOpen()) out.push_back(p);
  return out;
}

// Labels named for what they show keep their name; the generic captions ("text") of buttons are
// keyed by their parent, "btn_start/text". A name already taken (the HUD's txt_gem and the result
// popup's) is keyed by the group it belongs to, "WinPopup/txt_gem", and failing that by its path.
void addLabels(const GameObject* root, const engine::Text* skip, json& labels) {
  if (!active(root)) return;
  for (engine::Text* t : root->getComponentsInChildren<engine::Text>()) {
    // `skip` is the toast's text, which has a field of its own in the state.
    if (t == skip || !t->isActiveAndEnabled()) continue;
    const GameObject* o = t->gameObject();
    std::string key = o->name();
    const engine::Transform* parent = o->transform().parent();
    // Must come before the checks for a taken name, since they work on the key that is really
    // used.
    if ((key == "text" || key == "label") && parent) key = parent->gameObject()->name() + "/" + key;
    if (labels.contains(key)) key = root->name() + "/" + key;
    if (labels.contains(key)) {
      key = o->name();
      // Starts again from the bare name and puts each parent in front, so the path reads from the
      // top of the scene down.
      for (const engine::Transform* p = parent; p; p = p->parent()) key = p->gameObject()->name() + "/" + key;
    }
    // If even the full path is taken, the earlier label stays and this one is dropped.
    if (!labels.contains(key)) labels[key] = t->text;
  }
}

}  // namespace

json buildState(engine::Engine& engine) {
  LevelControl* lc = LevelControl::instance;
  UIController* ui = UIController::instace;
  json s;
  s["frame"] = engine.frameCount();
  s["time"] = std::round(engine.time().time * 1000.0) / 1000.0;
  s["scene"] = engine.scenes().activeSceneName();
  s["level_unlock"] = PrefData::level_unlock();
  s["cur_level"] = lc ? json(lc->cur_level) : json(nullptr);
  s["txt_level"] = lc && lc->txt_level ? json(lc->txt_level->text) : json(nullptr);
  s["coins"] = PrefData::long_coin();
  s["gems"] = PrefData::gem();
  s["keys"] = LuckyBoxPopup::key_count();
  s["price_animal"] = lc ? json(lc->price_animal) : json(nullptr);
  s["price_human"] = lc ? json(lc->price_human) : json(nullptr);
  s["winstatus"] = resultName(lc ? lc->winstatus : ::winstatus::none);
  s["team"] = teamJson();
  s["allies"] = lc ? alliesJson(*lc) : json::array();
  s["enemies"] = lc ? enemiesJson(*lc) : json::array();
  s["visible"] = visibleJson(lc, ui);

  json popups = json::array();
  std::vector<Popup*> open = openPopups();
  // By the name of the popup's object, the one taps use: "DailyRewardPopup/btn_claim".
  for (Popup* p : open) popups.push_back(p->gameObject()->name());
  if (GameObject::findObjectOfType<PopupGDPR>()) popups.push_back("PopupGDPR");  // the consent question
  if (platform::AdVideoOverlay::current()) popups.push_back("AdVideo");              // an ad on screen
  s["popups"] = popups;

  NotiPopup* toast = ui ? ui->NotiPopup : nullptr;
  if (toast && toast->visible() && toast->txtNoti)
    s["toast"] = {{"text", toast->txtNoti->text}, {"success", toast->lastSuccess()}};
  else
    s["toast"] = nullptr;

  json labels = json::object();
  const engine::Text* toastText = toast ? toast->txtNoti : nullptr;
  addLabels(ui ? ui->gameObject() : nullptr, toastText, labels);
  addLabels(lc ? lc->start_ui : nullptr, toastText, labels);
  for (Popup* p : open) addLabels(p->gameObject(), toastText, labels);
  s["labels"] = labels;

  // The result popup's multiplier bar while it shows, and the bonus layout being played.
  WinPopup* win = ui ? ui->winPopup : nullptr;
  if (win && win->isOpen() && win->bonusrw && active(win->bonus))
    s["bar"] = {{"factor", win->bonusrw->arrow ? win->bonusrw->arrow->bonus : 0},
                {"reward", win->bonusrw->reward},
                {"x10Coin", std::round(win->x10Coin * 100.0) / 100.0}};
  else
    s["bar"] = nullptr;
  // While a unit is held: the cell under the pointer and what a release there would do.
  if (lc && lc->grid && Ally::current && GridSelection::current_grid) {
    const int idx = lc->grid->indexOf(GridSelection::current_grid);
    const GridSelection::DropKind k = lc->grid->dropKindAt(idx);
    s["drop_target"] = {{"cell", idx},
                        {"kind", k == GridSelection::DropKind::merge ? "merge" : k == GridSelection::DropKind::move ? "move" : "none"},
                        {"lit", lc->grid->highlighted(idx)}};
  } else {
    s["drop_target"] = nullptr;
  }
  // The wheel while it is open: its turn and the segment under the pointer.
  LuckyWheelPopup* wheel = ui ? ui->luckyWheelPopup : nullptr;
  if (wheel && wheel->isOpen())
    s["wheel"] = {{"angle", std::round(wheel->WheelAngle() * 10.0) / 10.0},
                  {"segment", wheel->SegmentUnderPointer()},
                  {"spinning", !wheel->spin_completed},
                  {"result", wheel->last_result}};
  else
    s["wheel"] = nullptr;
  // The bin while it shows, and the stage's gift while it is on screen, in window pixels.
  GameObject* bin = ui ? ui->btn_delete : nullptr;
  s["bin"] = active(bin) && bin->getComponent<engine::RectTransform>()
                 ? json{{"rect", rectJson(bin->getComponent<engine::RectTransform>()->screenRect())}, {"lit", Deleting::holding}}
                 : json(nullptr);
  if (const LevelBonus* b = LevelBonus::instance)
    s["bonus_level"] = {{"layout", b->gameObject()->name()},
                        {"units", b->allies.size()},
                        {"linked", b->line_allies.size()},
                        {"merged", b->merged}};
  else
    s["bonus_level"] = nullptr;
  return s;
}

std::string stateLine(engine::Engine& engine) {
  // An indent of -1 keeps the JSON on one line, and line breaks inside strings are escaped. Bytes
  // that are not valid UTF-8 are replaced, where the default handler would throw.
  return "STATE " + buildState(engine).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace app
