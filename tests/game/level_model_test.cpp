// The level model: what it announces when the registries, the team and the wallets change. Units
// are opaque to the model, so plain addresses stand in for them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/LevelModel.h"
#include "game/PrefData.h"

namespace ev = level_events;

namespace {
// PlayerPrefs is bound globally to an in-memory store, so the wallet and team writes of a test can
// be read back through PrefData. model_ is constructed before the constructor body binds that
// store.
class LevelModelTest : public ::testing::Test {
 protected:
  LevelModelTest() {
    store_ = engine::SettingsStore::inMemory();
    engine::PlayerPrefs::bind(store_.get());
  }
  // The body runs before the members are destroyed, so PlayerPrefs lets go of the store while it
  // still exists.
  ~LevelModelTest() override { engine::PlayerPrefs::bind(nullptr); }
  // Allies take slots 0 to 9 and enemies 10 to 19, so i must stay below 10 or an ally and an enemy
  // would share an address. The pointers serve only as identities and must not be dereferenced.
  Ally* ally(int i) { return reinterpret_cast<Ally*>(&slots_[i]); }
  Enemy* enemy(int i) { return reinterpret_cast<Enemy*>(&slots_[10 + i]); }

  std::unique_ptr<engine::SettingsStore> store_;
  LevelModel model_;
  int slots_[20] = {};
};
}  // namespace

// The first enemy to go leaves one listed, so nothing is decided. The second empties the registry:
// LevelEnded goes out while only one enemy is in enemies_dead, then that enemy is added. A
// LevelEnded handler therefore can't count on a complete dead list, and PhaseChanged reaches it
// after the result.
TEST_F(LevelModelTest, TheFirstRegistryToEmptyDecidesTheBattleOnceAndTheLastUnitIsListedDeadAfter) {
  std::vector<std::string> seen;
  auto ended = model_.on<ev::LevelEnded>([&](ev::LevelEnded& e) {
    seen.push_back(e.result == winstatus::win ? "won" : "lost");
    seen.push_back("dead enemies " + std::to_string(model_.enemies_dead.size()));
  });
  auto phase = model_.on<ev::PhaseChanged>([&](ev::PhaseChanged& e) { seen.push_back("phase " + std::to_string(static_cast<int>(e.phase))); });
  model_.RegisterAlly(ally(0));
  model_.RegisterEnemy(enemy(0));
  model_.RegisterEnemy(enemy(1));
  EXPECT_EQ(model_.phase(), BattlePhase::idle);
  model_.BeginFight();
  EXPECT_TRUE(model_.BattleRunning());
  model_.EnemyGone(enemy(0), true);
  model_.EnemyGone(enemy(1), true);
  model_.AllyGone(ally(0), true);  // the other side empties later: nothing changes
  EXPECT_EQ(seen, (std::vector<std::string>{"phase 1", "won", "dead enemies 1", "phase 2"}));
  EXPECT_EQ(model_.winstatus, winstatus::win);
  EXPECT_EQ(model_.phase(), BattlePhase::won);
  EXPECT_EQ(model_.enemies_dead.size(), 2u);
  EXPECT_EQ(model_.allies_dead.size(), 1u);
}

// LeaveGrid announces the unit with dead false and keeps it out of allies_dead, while AllyGone
// passes its flag on. The result is lose although BeginFight was never called.
TEST_F(LevelModelTest, AUnitThatLeavesTheGridIsAnnouncedAndOnlyAFallenOneIsListedDead) {
  std::vector<std::pair<Ally*, bool>> removed;
  auto s = model_.on<ev::UnitRemoved>([&](ev::UnitRemoved& e) { removed.emplace_back(e.ally, e.dead); });
  model_.RegisterAlly(ally(0));
  model_.RegisterAlly(ally(1));
  model_.LeaveGrid(ally(0));
  model_.LeaveGrid(ally(0));  // not listed any more: no second announcement
  model_.AllyGone(ally(1), true);
  EXPECT_EQ(removed, (std::vector<std::pair<Ally*, bool>>{{ally(0), false}, {ally(1), true}}));
  EXPECT_EQ(model_.allies_dead, std::vector<Ally*>{ally(1)});
  EXPECT_EQ(model_.winstatus, winstatus::lose);
}

// Coins go 100, 60, 65, then INT64_MAX. Refused spends return false and announce nothing, so 101
// out of 100 leaves no entry in changes. The coin field ends at 5 because it counts the hit coins
// and not what AddCoins pays.
TEST_F(LevelModelTest, WalletsAreStoredAndAnnouncedAndAShortWalletPaysNothing) {
  std::vector<std::pair<Wallet, int64_t>> changes;
  auto s = model_.on<ev::WalletChanged>([&](ev::WalletChanged& e) { changes.emplace_back(e.wallet, e.total); });
  model_.SetCoins(100);
  EXPECT_FALSE(model_.SpendCoins(101));
  EXPECT_TRUE(model_.SpendCoins(40));
  model_.EarnHitCoins(5);
  model_.AddCoins(INT64_MAX);  // saturates
  EXPECT_FALSE(model_.SpendGems(1));
  model_.AddGems(3);
  EXPECT_TRUE(model_.SpendGems(2));
  // The fourth call leaves the count at 3 but is still announced, which is why the expected list
  // ends with the key entry 3 twice.
  for (int i = 0; i < 4; ++i) model_.AddKey();  // three at most
  EXPECT_EQ(PrefData::long_coin(), INT64_MAX);
  EXPECT_EQ(model_.coin, 5);
  EXPECT_EQ(PrefData::gem(), 1);
  EXPECT_EQ(LevelModel::keys(), 3);
  using W = Wallet;
  EXPECT_EQ(changes, (std::vector<std::pair<Wallet, int64_t>>{{W::coin, 100}, {W::coin, 60}, {W::coin, 65}, {W::coin, INT64_MAX},
                                                              {W::gem, 3}, {W::gem, 1}, {W::key, 1}, {W::key, 2}, {W::key, 3},
                                                              {W::key, 3}}));
}

TEST_F(LevelModelTest, EveryChangeOfTheTeamIsStoredAtOnce) {
  std::vector<std::pair<int, int>> moves;
  auto s = model_.on<ev::UnitMoved>([&](ev::UnitMoved& e) { moves.emplace_back(e.from, e.to); });
  model_.NewTeam();
  model_.AddToTeam(animal_type::animal, evolution::e1, 2);
  model_.AddToTeam(animal_type::human, evolution::e3, 7);
  // The evolution is stored counting from zero: e1 as 0 and e3 as 2.
  EXPECT_EQ(PrefData::current_team(), R"({"positions":[{"type":0,"evolution":0,"index_pos":2},{"type":1,"evolution":2,"index_pos":7}]})");
  model_.MoveInTeam(2, 4);
  EXPECT_EQ(PrefData::current_team(), R"({"positions":[{"type":0,"evolution":0,"index_pos":4},{"type":1,"evolution":2,"index_pos":7}]})");
  // Cells identify units here: removing 7 drops the human, and removing the empty cell 9 changes
  // nothing. Of all these calls only the move from 2 to 4 raises UnitMoved.
  model_.RemoveFromTeam(7);
  model_.RemoveFromTeam(9);  // no unit there
  model_.StoreTeam();
  EXPECT_EQ(PrefData::current_team(), R"({"positions":[{"type":0,"evolution":0,"index_pos":4}]})");
  EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{2, 4}}));
}
