/*
 * Changes the level's state and then publishes the matching event, so a handler that reads the
 * model back finds the new values. Units enter the registries through the Register methods and
 * leave through AllyGone, EnemyGone or LeaveGrid; only the first two can decide the battle. Team
 * edits work on currentTeam in memory, and StoreTeam writes it out as JSON. Wallet totals are not
 * held here but read from the stored preferences on each call.
 */
#include "game/LevelModel.h"

#include <algorithm>

#include "engine/settings/PlayerPrefs.h"
#include "foundation/Saturating.h"
#include "foundation/StoredNumber.h"
#include "game/PrefData.h"

bool LevelModel::last_battle_won = true;
int64_t LevelModel::result_coin = 0;

// Keeps the order of the remaining items. The result tells LeaveGrid whether there is a removal to
// announce.
template <class T>
static bool eraseFirst(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

// The result is tested first because battle_started stays true after the battle is decided, until
// ClearRegistries.
BattlePhase LevelModel::phase() const {
  if (winstatus == ::winstatus::win) return BattlePhase::won;
  if (winstatus == ::winstatus::lose) return BattlePhase::lost;
  return battle_started ? BattlePhase::fighting : BattlePhase::idle;
}

void LevelModel::ClearRegistries() {
  enemies.clear();
  enemies_dead.clear();
  allies.clear();
  allies_dead.clear();
  const bool was = battle_started;
  battle_started = false;
  // Announced only when an undecided fight is cut off. After a win or loss phase() still gives
  // that result until ResetResult, so nothing has changed. Clearing the lists directly also
  // declares no loser.
  if (was && winstatus == ::winstatus::none) events.publish(level_events::PhaseChanged{phase()});
}

void LevelModel::RegisterAlly(Ally* ally) { allies.push_back(ally); }
void LevelModel::RegisterEnemy(Enemy* enemy) { enemies.push_back(enemy); }

void LevelModel::setPhaseResult(::winstatus result) {
  winstatus = result;
  events.publish(level_events::LevelEnded{result});
  events.publish(level_events::PhaseChanged{phase()});
}

// The first side to empty settles the result: if the last ally falls and then the last enemy, it
// stays a loss. The result events go out before the unit joins allies_dead, so their handlers do
// not find it there yet.
void LevelModel::AllyGone(Ally* ally, bool isDead) {
  eraseFirst(allies, ally);
  if (winstatus == ::winstatus::none && allies.empty()) setPhaseResult(::winstatus::lose);
  if (isDead) {
    allies_dead.push_back(ally);
    events.publish(level_events::UnitRemoved{ally, true});
  }
}

void LevelModel::EnemyGone(Enemy* enemy, bool isDead) {
  eraseFirst(enemies, enemy);
  if (winstatus == ::winstatus::none && enemies.empty()) setPhaseResult(::winstatus::win);
  if (isDead) enemies_dead.push_back(enemy);
}

// Does not judge the battle even when the list becomes empty. Merge relies on this, as it takes
// both units off before the merged one is placed.
void LevelModel::LeaveGrid(Ally* ally) {
  if (eraseFirst(allies, ally)) events.publish(level_events::UnitRemoved{ally, false});
}

void LevelModel::BeginFight() {
  battle_started = true;
  events.publish(level_events::PhaseChanged{phase()});
}

// ---------------------------------------------------------------- team

void LevelModel::StoreTeam() const { PrefData::set_current_team(currentTeam.toJson()); }

// Changes memory only; the stored team stays as it was until the next StoreTeam.
void LevelModel::NewTeam() {
  currentTeam = ::current_team{};
  hasTeam = true;
}

void LevelModel::AddToTeam(animal_type type, ::evolution evo, int cell) {
  currentTeam.positions.push_back({static_cast<int>(type), static_cast<int>(evo), cell});
  hasTeam = true;
  StoreTeam();
}

// When no entry has the cell `from`, the team is unchanged, but it is still stored and the move
// still announced.
void LevelModel::MoveInTeam(int from, int to) {
  auto& pos = currentTeam.positions;
  auto it = std::find_if(pos.begin(), pos.end(), [from](const team_position& p) { return p.index_pos == from; });
  if (it != pos.end()) it->index_pos = to;
  StoreTeam();
  events.publish(level_events::UnitMoved{from, to});
}

// Does not store the team, so the caller must call StoreTeam afterwards; Merge removes two entries
// and stores once.
void LevelModel::RemoveFromTeam(int cell) {
  auto& pos = currentTeam.positions;
  auto it = std::find_if(pos.begin(), pos.end(), [cell](const team_position& p) { return p.index_pos == cell; });
  if (it != pos.end()) pos.erase(it);
}

void LevelModel::SetPrices(int64_t animal, int64_t human) {
  price_animal = animal;
  price_human = human;
  events.publish(level_events::PricesChanged{animal, human});
}

// ---------------------------------------------------------------- wallets

int64_t LevelModel::coins() { return PrefData::long_coin(); }
int32_t LevelModel::gems() { return PrefData::gem(); }
int32_t LevelModel::keys() { return static_cast<int32_t>(readStoredNumber("key_count", 0, 0, 3)); }

void LevelModel::SetCoins(int64_t total, const engine::GameObject* from) {
  PrefData::set_long_coin(total);
  // The total is read back through coins(), so the event carries what the wallet now reports.
  events.publish(level_events::WalletChanged{Wallet::coin, coins(), from});
}

void LevelModel::AddCoins(int64_t amount, const engine::GameObject* from) { SetCoins(saturatingAdd(coins(), amount), from); }

// Tests the balance before writing, so a refused purchase publishes nothing.
bool LevelModel::SpendCoins(int64_t amount) {
  if (coins() < amount) return false;
  SetCoins(coins() - amount);
  return true;
}

bool LevelModel::SpendGems(int32_t amount) {
  if (gems() < amount) return false;
  PrefData::set_gem(gems() - amount);
  events.publish(level_events::WalletChanged{Wallet::gem, gems()});
  return true;
}

void LevelModel::AddGems(int32_t amount, const engine::GameObject* from) {
  PrefData::set_gem(saturatingAdd(gems(), amount));
  events.publish(level_events::WalletChanged{Wallet::gem, gems(), from});
}

void LevelModel::EarnHitCoins(int64_t amount) {
  // Raised before AddCoins publishes, so a WalletChanged handler sees the hit in both totals.
  coin += amount;
  AddCoins(amount);
}

void LevelModel::SetKeys(int32_t count) {
  engine::PlayerPrefs::SetInt("key_count", std::clamp(count, 0, 3));
  events.publish(level_events::WalletChanged{Wallet::key, keys()});
}

// With 3 keys already held the count stays at 3, but WalletChanged is still published.
void LevelModel::AddKey() {
  const int32_t count = keys();
  SetKeys(count < 3 ? count + 1 : 3);
}
