/*
 * Plays levels through the same buttons and drags a player would use, and reports one result per
 * level. run calls playLevel, which goes through prepare, a wait for the battle's outcome and
 * takeResult; a phase that fails or overruns its budget ends in recover, which reloads a level.
 * Within prepare, act picks one action at a time, and failures_ remembers what did not work so
 * that the bot moves on to something else. Waiting advances the engine, so the level's state is
 * read again after it.
 */
#include "app/headless/AutoPlayer.h"

#include "ads/PopupGDPR.h"
#include "app/headless/StateDump.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/Popup.h"
#include "game/GridSelection.h"
#include "game/LevelControl.h"
#include "game/PrefData.h"
#include "meta/LuckyBoxPopup.h"
#include "meta/NewLevelPopup.h"
#include "meta/UIController.h"
#include "meta/WinPopup.h"
#include "units/Ally.h"
#include "units/DeletePopup.h"
#include "units/Enemy.h"
#include "units/Tutorial.h"

using engine::GameObject;

namespace app {
namespace {

constexpr double kLookSeconds = 1.0;    // a look at a freshly loaded level before acting
constexpr double kActionSettle = 0.6;   // after a purchase or a drag (the tutorial reacts in 0.5 s)
constexpr double kPollSeconds = 1.0 / 6;
constexpr int kMaxFailures = 3;         // attempts of one action per level before it is left alone

// Accepts null, so optional scene objects can be passed without a check of their own.
bool active(const GameObject* o) { return o && o->activeInHierarchy(); }
bool open(const Popup* p) { return p && p->isOpen(); }

// Looked up on every call because the instance may change or vanish while frames run.
LevelControl* lc() { return LevelControl::instance; }

// Gives -1 when there is no level or grid, which mergeOnce uses to leave a unit out.
int cellOf(const Ally* a) { return lc() && lc()->grid ? lc()->grid->indexOf(a->grid) : -1; }

}  // namespace

std::string AutoPlayer::summaryLine(const LevelResult& r) {
  std::ostringstream s;
  s << "AUTOPLAY level=" << r.level << " result=" << r.result << " coins=" << r.coins << " gems=" << r.gems
    << " team=" << r.team << " best_animal=" << r.best_animal << " best_human=" << r.best_human;
  return s.str();
}

std::vector<AutoPlayer::LevelResult> AutoPlayer::run(int levels) {
  std::vector<LevelResult> results;
  if (!waitFor([] { return lc() && lc()->hasTeam && lc()->cur_level > 0; }, budget_.load)) {
    out_ << "ERROR autoplay: the game scene shows no level\n";
    return results;
  }
  for (int i = 0; i < levels && !engine_.quitting(); ++i) {
    results.push_back(playLevel());
    out_ << summaryLine(results.back()) << '\n';
    out_.flush();
  }
  return results;
}

AutoPlayer::LevelResult AutoPlayer::playLevel() {
  // Failure counts last for one level, so an action given up here is tried afresh in the next.
  failures_.clear();
  LevelResult r;
  settle(kLookSeconds);
  // Noted before play, since cur_level may have changed by the time the result is taken.
  r.level = lc() ? lc()->cur_level : 0;
  const char* phase = "preparation";
  bool ok = prepare();
  if (ok) {
    phase = "battle";
    // A vanished LevelControl also ends this wait; the result step below is then skipped.
    ok = waitFor([] { return !lc() || lc()->winstatus != ::winstatus::none; }, budget_.battle);
  }
  if (ok && lc()) {
    phase = "result";
    r.result = lc()->winstatus == ::winstatus::win ? "win" : "lose";
    ok = takeResult();
  }
  if (!ok) {
    engine::Log::warning("autoplay: level " + std::to_string(r.level) + " overran its " + phase +
                         " budget; loading it again. " + stateLine(engine_));
    r.result = "stuck";
    recover();
  }
  // Read after the result is taken or the level reloaded, so the totals are those the next level
  // starts with.
  r.coins = PrefData::long_coin();
  r.gems = PrefData::gem();
  r.team = lc() ? static_cast<int>(lc()->currentTeam.positions.size()) : 0;
  r.best_animal = PrefData::animal_level();
  r.best_human = PrefData::human_level();
  return r;
}

bool AutoPlayer::battleRunning() const {
  if (!lc()) return false;
  return std::any_of(lc()->allies.begin(), lc()->allies.end(), [](const Ally* a) { return a->start_attack; });
}

// Returns true once a battle is running or already decided, and false when the budget runs out,
// the engine quits or the level control is gone. After a popup is closed or an action tried, the
// loop starts over without a pause, because either may have changed what is possible.
bool AutoPlayer::prepare() {
  // Budgets are in game seconds and are turned into frames: 10 s at a step of 0.02 s is 500
  // frames.
  const int64_t end = engine_.frameCount() + static_cast<int64_t>(budget_.prepare / engine_.fixedStep());
  while (engine_.frameCount() < end && !engine_.quitting()) {
    if (!lc()) return false;
    if (battleRunning() || lc()->winstatus != ::winstatus::none) return true;
    if (closeSidePopups()) continue;
    // The start UI is hidden during a new unit's close-up: wait for it to come back.
    if (active(lc()->start_ui) && act()) continue;
    settle(kPollSeconds);
  }
  return false;
}

// Tries one action in order of priority: the tutorial's step, a merge, a purchase, then the start
// button, so the battle starts when no merge or purchase is left to try. True means something was
// tried, not that it worked; false makes prepare pause before it looks again.
bool AutoPlayer::act() {
  bool acted = false;
  if (followTutorial(acted)) return acted;
  if (mergeOnce() || buyOnce()) return true;
  if (active(lc()->btn_start) && !failedBefore("start")) {
    // A tap that lands without starting the battle counts as a failure too; after three of them
    // act returns false and prepare keeps polling until its budget ends.
    if (tap("btn_start") && battleRunning()) return true;
    noteFailure("start");
    return true;
  }
  return false;
}

// True while a guided step is showing (whether or not an action could be taken).
bool AutoPlayer::followTutorial(bool& acted) {
  Tutorial* t = lc()->tutorial;
  if (!t) return false;
  if (active(t->fade_button)) {
    for (GameObject* b : {lc()->buy_human, lc()->buy_animal}) {
      if (!active(b) || b->transform().childCount() == 0) continue;
      // Of the two buy buttons, the step's button is taken to be the one whose last child is
      // active.
      if (!active(b->transform().getChild(b->transform().childCount() - 1)->gameObject())) continue;
      acted = tap(b->name());
      if (acted) settle(kActionSettle);
      return true;
    }
    // Neither button is marked yet: returning true with acted still false blocks other actions and
    // makes prepare wait.
    return true;
  }
  if (active(t->arrow_move_animal)) {
    // The lesson's move: onto cell 12 when it is free, else onto the first free cell.
    std::vector<engine::Transform*> free = lc()->GetGridAvailable();
    int target = -1;
    // Cell 12 replaces an earlier pick and is not replaced itself: free cells 3, 12, 7 give 12,
    // while 3, 7 give 3.
    for (engine::Transform* c : free)
      if (lc()->grid->indexOf(c) == 12 || target < 0) target = lc()->grid->indexOf(c);
    if (target < 0 || lc()->allies.empty() || failedBefore("move")) return true;
    std::string e = pointer_.drag(cellOf(lc()->allies.front()), target);
    if (!e.empty()) noteFailure("move");
    settle(kActionSettle);
    acted = true;
    return true;
  }
  if (active(t->arrow_merge)) {
    acted = mergeOnce();
    return true;
  }
  return false;
}

// Drags one unit onto its match and returns true even if the merge failed, so the caller looks at
// the board again. False means no pair is left that may be tried.
bool AutoPlayer::mergeOnce() {
  // The lowest-tier pair of the same kind first; tiers above e9 do not merge.
  const Ally* best[2] = {nullptr, nullptr};
  const auto& allies = lc()->allies;
  for (size_t i = 0; i < allies.size(); ++i)
    for (size_t j = i + 1; j < allies.size(); ++j) {
      const Ally* a = allies[i];
      const Ally* b = allies[j];
      if (a->dead || b->dead || a->animalType != b->animalType || a->evolution != b->evolution) continue;
      if (a->evolution > ::evolution::e9 || cellOf(a) < 0 || cellOf(b) < 0) continue;
      // Names the drag by its cells, source first: a on cell 5 and b on cell 8 give "merge 8>5".
      // It must match the key noted below, or failed pairs would be tried without end.
      std::string key = "merge " + std::to_string(cellOf(b)) + ">" + std::to_string(cellOf(a));
      if (failedBefore(key)) continue;
      // The strict comparison keeps the first pair found among those of equal tier.
      if (!best[0] || a->evolution < best[0]->evolution) {
        best[0] = a;
        best[1] = b;
      }
    }
  if (!best[0]) return false;
  // Cells and count are taken before the drag, because the frames it runs can change the ally list
  // and leave best pointing at removed units.
  const int to = cellOf(best[0]), from = cellOf(best[1]);
  const size_t before = allies.size();
  std::string e = pointer_.drag(from, to);
  settle(kActionSettle);
  // A drag without an error is not enough: an unchanged number of allies means that nothing
  // merged.
  if (!e.empty() || (lc() && lc()->allies.size() == before))
    noteFailure("merge " + std::to_string(from) + ">" + std::to_string(to));
  return true;
}

bool AutoPlayer::buyOnce() {
  if (lc()->GetGridAvailable().empty()) return false;
  // On equal prices the animal goes first. With animals cheaper and all four buttons active, the
  // order is big animal, big human, animal, human.
  const bool animalCheaper = lc()->price_animal <= lc()->price_human;
  std::vector<GameObject*> order;
  // Big purchases when offered, then tier-1 units; the cheaper kind first in each.
  for (bool big : {true, false}) {
    GameObject* a = big ? lc()->buy_animal2 : lc()->buy_animal;
    GameObject* h = big ? lc()->buy_human2 : lc()->buy_human;
    for (GameObject* b : animalCheaper ? std::vector{a, h} : std::vector{h, a})
      if (active(b)) order.push_back(b);
  }
  for (GameObject* b : order) {
    if (failedBefore(b->name())) continue;
    const int64_t coins = PrefData::long_coin();
    const size_t units = lc()->allies.size();
    bool tapped = tap(b->name());
    settle(kActionSettle);
    // Either a change in coins or a change in the number of units counts as success. Whether a
    // unit can be afforded is not checked beforehand; a button that changes neither is dropped
    // after three tries.
    if (!tapped || (lc() && PrefData::long_coin() == coins && lc()->allies.size() == units)) noteFailure(b->name());
    return true;
  }
  return false;
}

// Every open popup but the result popup is closed through its close button (the bonus-level offer
// is declined, which replays the lost level); a popup without one is hidden directly.
bool AutoPlayer::closeSidePopups() {
  // The consent question of a first start: the bot accepts, as most players do.
  if (auto* consent = GameObject::findObjectOfType<PopupGDPR>(); consent && !consent->answered()) {
    tap("PopupGDPR/btn_yes");
    settle(kActionSettle);
    return true;
  }
  UIController* ui = UIController::instace;
  if (!ui) return false;
  // Handles one popup per call, since the frames run after closing it can make the rest of this
  // list out of date; callers call again until it returns false.
  for (Popup* p : GameObject::findObjectsOfType<Popup>()) {
    if (!p->isOpen() || p == ui->winPopup) continue;
    bool hasClose = false;
    for (engine::Button* b : p->gameObject()->getComponentsInChildren<engine::Button>())
      hasClose = hasClose || (b->isActiveAndEnabled() && b->gameObject()->name() == "btn_close");
    // Let the closing animation finish: a second press would restart it.
    if (!hasClose || !tap(p->gameObject()->name() + "/btn_close")) p->Hide();
    settle(kActionSettle);
    return true;
  }
  return false;
}

// Works in two stages: press whichever next button the result popup shows, then wait until a level
// is ready for preparation again. Side popups are closed in both stages, as they could cover the
// buttons.
bool AutoPlayer::takeResult() {
  UIController* ui = UIController::instace;
  WinPopup* popup = ui ? ui->winPopup : nullptr;
  bool next = false;
  const int64_t end = engine_.frameCount() + static_cast<int64_t>(budget_.result / engine_.fixedStep());
  while (!next && engine_.frameCount() < end && !engine_.quitting()) {
    if (closeSidePopups()) continue;
    if (open(popup) && active(popup->btn_next)) next = tap("WinPopup/btn_next");
    else if (open(popup) && active(popup->btn_next_lose_lv3)) next = tap("WinPopup/btn_next_lose_lv3");
    if (!next) settle(kPollSeconds);
  }
  if (!next) return false;
  // The second stage gets what is left of the budget but at least 5 s, so a press made just before
  // the end still leaves time to load.
  double left = static_cast<double>(end - engine_.frameCount()) * engine_.fixedStep();
  // After a loss from level 4 on the bonus-level offer opens instead of the next load: declining it
  // (a side popup) replays the level.
  return waitFor(
      [this, popup] {
        if (closeSidePopups()) return false;
        return lc() && !open(popup) && lc()->winstatus == ::winstatus::none && active(lc()->start_ui);
      },
      std::max(left, 5.0));
}

void AutoPlayer::recover() {
  for (Popup* p : GameObject::findObjectsOfType<Popup>())
    if (p->isOpen()) p->gameObject()->setActive(false);
  // An interrupted drag can leave the button held, which would carry over into the reloaded level.
  if (engine_.input().getMouseButton()) pointer_.up();
  if (lc()) lc()->LoadLevel(PrefData::level_unlock());
  engine_.runFrames(2);
}

bool AutoPlayer::tap(const std::string& name) {
  std::string e = pointer_.tap(name);
  if (!e.empty()) engine::Log::info("autoplay: tap " + name + ": " + e);
  return e.empty();
}

// Tests the condition before running frames, so one that already holds costs no time. Frames run
// in fives, so the wait can overrun slightly: a limit of 12 frames is tested at 0, 5, 10 and 15.
bool AutoPlayer::waitFor(const std::function<bool()>& done, double seconds) {
  const int64_t end = engine_.frameCount() + static_cast<int64_t>(seconds / engine_.fixedStep());
  while (!done()) {
    if (engine_.frameCount() >= end || engine_.quitting()) return false;
    engine_.runFrames(5);
  }
  return true;
}

void AutoPlayer::settle(double seconds) { engine_.advance(seconds); }

// An action that never failed has no entry and gives false; the third noteFailure for the same
// text turns this true.
bool AutoPlayer::failedBefore(const std::string& action) {
  for (auto& [key, n] : failures_)
    if (key == action) return n >= kMaxFailures;
  return false;
}

void AutoPlayer::noteFailure(const std::string& action) {
  for (auto& [key, n] : failures_)
    if (key == action) {
      n++;
      return;
    }
  failures_.push_back({action, 1});
}

}  // namespace app
