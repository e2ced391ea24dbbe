// A rough balance estimate of the shipped levels: a replay of the economy by a sensible player
// (buys the cheaper tier-1 unit while coins last, merges every pair, frees a cell by giving up a
// unit three or more tiers below the best when the grid is full) who wins every level. It compares
// each level's enemy strength with the army that player fields when the level starts.
// Strength is sqrt(sum of hp x sum of damage): the square law of a fight in which every unit keeps
// hitting until it falls, in which n units of a tier count n times one of them. Set
// PG_BALANCE_TABLE=1 to print the table. The autoplay bot plays the real battles; this only keeps
// the curve free of walls and dead stretches when the tables are edited.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>

#include <gtest/gtest.h>

#include "scenes/GameContent.h"

namespace {

struct Unit {
  int kind;  // animal_type as its number
  int tier;  // 0 = e1
  bool operator<(const Unit& o) const { return tier != o.tier ? tier < o.tier : kind < o.kind; }
  bool operator==(const Unit&) const = default;
};

class Replay {
 public:
  explicit Replay(const GameContent& c) : c_(c) {}

  // The team after a new player's first level: the free tier-1 animal and the tier-1 human the
  // tutorial has the player buy, with the tutorial's 30 coins.
  std::vector<Unit> team{{0, 0}, {1, 0}};
  int64_t coins = 30;
  int spawned[2] = {1, 1};
  int best[2] = {1, 1};  // 1-based, as stored
  int levelIndex = 0;  // PrefData.level_unlock

  // Coin price of a tier-1 unit, rounded down to what its label shows as the game does.
  int64_t price(int kind) const {
    const int bonus = levelIndex >= 21 ? 3 : levelIndex >= 11 ? 2 : levelIndex >= 8 ? 1 : 0;
    if (kind == 0 && spawned[0] == 1) return 2;
    const int64_t p = static_cast<int64_t>(std::pow(2.0, best[kind] + bonus)) + 20LL * spawned[kind] * spawned[kind];
    if (p < 5000) return p;
    if (p <= 999999) return p / 1000 * 1000;
    return p < 1000000000 ? p / 1000000 * 1000000 : p / 1000000000 * 1000000000;
  }

  void shop() {
    for (int guard = 0; guard < 10000; ++guard) {
      mergeAll();
      const int kind = price(0) <= price(1) ? 0 : 1;
      if (coins < price(kind)) return;
      if (team.size() >= 15 && !freeACell()) return;
      coins -= price(kind);
      team.push_back({kind, 0});
      ++spawned[kind];
    }
  }

  // A won battle pays for every hit; the hits add up to at least the enemies' hp.
  void win(const level& l) {
    const double factor = levelIndex <= 0 ? 0.25 : levelIndex <= 3 ? 0.125 : 0.7;
    int64_t hp = 0;
    for (const enemy_data& e : l.enemies) hp += c_.units.getData(e.animal_type, e.evolution).hp;
    coins += static_cast<int64_t>(factor * static_cast<double>(hp) * best[0] * best[1]);
  }

  double strength(const std::vector<Unit>& units) const {
    double hp = 0, damage = 0;
    for (const Unit& u : units) {
      const UnitStats s = c_.units.getData(static_cast<animal_type>(u.kind), static_cast<evolution>(u.tier));
      hp += s.hp;
      damage += s.damage;
    }
    return std::sqrt(hp * damage);
  }

 private:
  void mergeAll() {
    for (bool merged = true; merged;) {
      merged = false;
      std::sort(team.begin(), team.end());
      for (size_t i = 0; i + 1 < team.size() && !merged; ++i) {
        if (!(team[i] == team[i + 1]) || team[i].tier > 8) continue;  // merges stop at e10
        const Unit up{team[i].kind, team[i].tier + 1};
        team.erase(team.begin() + static_cast<long>(i), team.begin() + static_cast<long>(i) + 2);
        team.push_back(up);
        ++spawned[up.kind];
        best[up.kind] = std::max(best[up.kind], up.tier + 1);
        merged = true;
      }
    }
  }

  bool freeACell() {
    const auto weakest = std::min_element(team.begin(), team.end());
    const auto strongest = std::max_element(team.begin(), team.end());
    if (weakest->tier > strongest->tier - 3) return false;
    team.erase(weakest);
    return true;
  }

  const GameContent& c_;
};

std::vector<Unit> enemiesOf(const level& l) {
  std::vector<Unit> out;
  for (const enemy_data& e : l.enemies) out.push_back({static_cast<int>(e.animal_type), static_cast<int>(e.evolution)});
  return out;
}

class ContentBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    auto loaded = GameContent::load(std::filesystem::path(PG_SOURCE_DIR) / "content", error);
    ASSERT_TRUE(loaded.has_value()) << error;
    content_ = std::move(*loaded);
  }
  GameContent content_;
};

// The first level is a lesson: one tier-1 animal alone wins it, blow against blow.
TEST_F(ContentBalanceTest, OneTierOneAnimalBeatsTheFirstLevel) {
  const UnitStats ally = content_.units.getData(animal_type::animal, evolution::e1);
  int blowsToWin = 0;
  int32_t enemyDamage = 0;
  for (const enemy_data& e : content_.levels.levels[0].enemies) {
    const UnitStats s = content_.units.getData(e.animal_type, e.evolution);
    blowsToWin += (s.hp + ally.damage - 1) / ally.damage;
    enemyDamage += s.damage;
  }
  const int cyclesToFall = (ally.hp + enemyDamage - 1) / enemyDamage;
  EXPECT_LT(blowsToWin, cyclesToFall);
}

TEST_F(ContentBalanceTest, EnemyStrengthFollowsWhatThePlayerCanField) {
  const bool print = std::getenv("PG_BALANCE_TABLE") != nullptr;
  Replay player(content_);
  std::vector<double> ratios;
  for (size_t i = 0; i < content_.levels.levels.size(); ++i) {
    const level& l = content_.levels.levels[i];
    player.levelIndex = static_cast<int>(i);
    if (i > 0) player.shop();
    const double ours = player.strength(player.team);
    const double theirs = player.strength(enemiesOf(l));
    ratios.push_back(theirs / ours);
    if (print) {
      const Unit top = *std::max_element(player.team.begin(), player.team.end());
      std::cout << "level " << i + 1 << "\tenemies " << l.enemies.size() << "\tarmy " << player.team.size()
                << " (best e" << top.tier + 1 << ")\tratio " << ratios.back() << "\tcoins " << player.coins << "\n";
    }
    player.win(l);
  }
  // No wall: no level is far beyond the army that reaches it...
  for (size_t i = 0; i < ratios.size(); ++i) EXPECT_LE(ratios[i], 1.25) << "level " << i + 1;
  // ...a harder level comes back every few levels: within any six in a row (after the five of the
  // tutorial and warm-up) the hardest is at least a quarter above the easiest...
  for (size_t i = 5; i + 6 <= ratios.size(); ++i) {
    const auto [lo, hi] = std::minmax_element(ratios.begin() + static_cast<long>(i), ratios.begin() + static_cast<long>(i) + 6);
    EXPECT_GE(*hi, 1.25 * *lo) << "levels " << i + 1 << " to " << i + 6;
  }
  // ...and after the tutorial the levels are neither walkovers nor, on average, even fights.
  double sum = 0;
  for (size_t i = 5; i < ratios.size(); ++i) sum += ratios[i];
  const double mean = sum / static_cast<double>(ratios.size() - 5);
  EXPECT_GT(mean, 0.6);
  EXPECT_LT(mean, 1.0);
}

}  // namespace
