#pragma once
// The autoplay bot: plays levels through the player's pointer path like a sensible player. Before
// a battle it follows the tutorial's guidance, merges equal units (lowest tiers first), takes a big
// purchase when one is offered and otherwise buys a tier-1 unit of the cheaper kind while it can
// afford one and a cell is free; then it starts the battle, waits for the result popup and takes its
// next step. After each level it writes one line:
//   AUTOPLAY level=7 result=win coins=1234 gems=15 team=9 best_animal=4 best_human=3
// Each phase has a budget of game time; a level that overruns one is reported as result=stuck,
// its popups are closed and the level is loaded again, so the bot never hangs. Main thread only.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "app/headless/PointerDriver.h"

namespace engine {
class Engine;
}

namespace app {

class AutoPlayer {
 public:
  struct Budget {
    double load = 30;      // seconds until the game scene shows a level
    double prepare = 180;  // pre-battle: purchases, merges, close-ups, tutorial
    double battle = 300;   // from the start press to the decision
    double result = 60;    // from the decision to the next level's load
  };
  struct LevelResult {
    int level = 0;           // level number played (1-based)
    std::string result;      // win, lose or stuck
    int64_t coins = 0;
    int32_t gems = 0;
    int team = 0;            // units in the saved team
    int best_animal = 0, best_human = 0;
  };

  AutoPlayer(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out), pointer_(engine) {}
  AutoPlayer(engine::Engine& engine, std::ostream& out, Budget budget) : engine_(engine), out_(out), pointer_(engine), budget_(budget) {}

  // Plays `levels` levels and writes their lines; stops early only when the game is quitting or
  // the game scene never shows a level.
  std::vector<LevelResult> run(int levels);
  static std::string summaryLine(const LevelResult& r);

 private:
  LevelResult playLevel();
  bool prepare();      // true once the battle runs (or is decided)
  bool act();          // one pre-battle action; false when there is nothing to do
  bool followTutorial(bool& acted);
  bool mergeOnce();
  bool buyOnce();
  bool closeSidePopups();
  bool takeResult();   // true once the next step was taken and the next level is loaded
  void recover();
  bool tap(const std::string& name);
  bool waitFor(const std::function<bool()>& done, double seconds);
  void settle(double seconds);
  bool battleRunning() const;
  bool failedBefore(const std::string& action);
  void noteFailure(const std::string& action);

  engine::Engine& engine_;
  std::ostream& out_;
  PointerDriver pointer_;
  Budget budget_;
  std::vector<std::pair<std::string, int>> failures_;  // per level: action key, failed attempts
};

}  // namespace app
