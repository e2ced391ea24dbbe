#pragma once
// One level's state and the only place it changes: the wallets, the team on the grid, the
// registries of living and dead units, the prices and the battle's phase. Every change is announced
// on `events` (game/LevelEvents.h). The game scene owns one model and hands it to the components
// that need it; units and the grid report to it, the HUD and the popups subscribe to it.
//
// It keeps units as plain pointers and never calls them: what a unit must do when the level
// changes (strike a victory pose, go back to its pool) is done by the level controller, which
// subscribes too.
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/EventChannel.h"
#include "game/GameTypes.h"
#include "game/LevelEvents.h"
#include "game/TeamData.h"

class Ally;
class Enemy;

class LevelModel {
 public:
  // The outcome of the last result shown in this run (true before any): a loss makes the next load
  // play the start sound, and the HUD opens the lucky wheel by itself after one.
  static bool last_battle_won;
  // The level's coin reward shown by the result popup (base of the bonus bar).
  static int64_t result_coin;

  EventChannel events;
  template <class E>
  [[nodiscard]] EventChannel::Subscription on(std::function<void(E&)> handler) {
    return events.subscribe<E>(std::move(handler));
  }

  // ---- registries (in registration order; a unit registered twice is listed twice)
  std::vector<Enemy*> enemies, enemies_dead;
  std::vector<Ally*> allies, allies_dead;
  ::winstatus winstatus = ::winstatus::none;
  bool battle_started = false;  // StartBattle ran since the last load
  BattlePhase phase() const;
  bool BattleRunning() const { return battle_started && winstatus == ::winstatus::none && !allies.empty(); }

  // Empties all four registries and goes back to idle.
  void ClearRegistries();
  void RegisterAlly(Ally* ally);
  void RegisterEnemy(Enemy* enemy);
  // A unit leaves the living registry; the side whose registry empties first loses (LevelEnded).
  void AllyGone(Ally* ally, bool isDead);
  void EnemyGone(Enemy* enemy, bool isDead);
  // A unit leaves the grid without dying (merged away or deleted): first occurrence only.
  void LeaveGrid(Ally* ally);
  // The bonus layout's units fuse into one: none of them is listed any more.
  void ForgetLivingAllies() { allies.clear(); }
  // A new level's battle result starts over.
  void ResetResult() { winstatus = ::winstatus::none; }
  void BeginFight();

  // ---- the team, stored under the saved-team key at every change
  ::current_team currentTeam;
  bool hasTeam = false;  // currentTeam has been set by a level load
  void StoreTeam() const;
  void NewTeam();
  void AddToTeam(animal_type type, ::evolution evo, int cell);
  void MoveInTeam(int from, int to);
  // An entry of the saved team that was read back and placed (stored again only if the load mended it).
  void KeepRestored(const team_position& p) { currentTeam.positions.push_back(p); }
  // Drops the first entry on that cell (none: nothing changes).
  void RemoveFromTeam(int cell);
  void AnnouncePlaced(Ally* ally, int cell, bool saved) { events.publish(level_events::UnitPlaced{ally, cell, saved}); }
  void AnnounceMerged(Ally* result, int cell, bool newBest) { events.publish(level_events::UnitsMerged{result, cell, newBest}); }

  // ---- per level
  int32_t cur_level = 0;  // 1-based number of the level being played (0 before the first load)
  int64_t coin = 0;       // coins earned by hits in this level
  int64_t price_animal = 0, price_human = 0;
  // Level index `level` (0-based) is being built: its number, and no coins earned yet.
  void BeginLevel(int level) {
    coin = 0;
    cur_level = level + 1;
  }
  // The result popup rounds the level's coins to what it shows.
  void SetLevelCoins(int64_t amount) { coin = amount; }
  void SetPrices(int64_t animal, int64_t human);

  // ---- wallets (stored at once; the totals never go below 0)
  static int64_t coins();
  static int32_t gems();
  static int32_t keys();
  // `from`: the UI element a reward was earned at, passed on in the announcement.
  void SetCoins(int64_t total, const engine::GameObject* from = nullptr);
  void AddCoins(int64_t amount, const engine::GameObject* from = nullptr);  // saturating
  // Takes `amount` when the wallet holds it; false (and nothing taken) otherwise.
  bool SpendCoins(int64_t amount);
  bool SpendGems(int32_t amount);
  void AddGems(int32_t amount, const engine::GameObject* from = nullptr);  // saturating
  // A hit's reward: the level's counter and the wallet.
  void EarnHitCoins(int64_t amount);
  // One more key, at most 3.
  void AddKey();
  void SetKeys(int32_t count);

  // ---- requests and messages
  void Notify(const std::string& text, bool success) { events.publish(level_events::Notice{text, success}); }
  void WantMerge(Ally* onCell, Ally* held) { events.publish(level_events::MergeWanted{onCell, held}); }
  void WantDelete(Ally* ally) { events.publish(level_events::DeleteWanted{ally}); }

 private:
  void setPhaseResult(::winstatus result);
};
