/*
 * Lets the bot play a fixed number of levels from a started game, then checks what the run
 * returned against what it left in the saved preferences. With the default time budget no level
 * may get stuck, and the printed report lines are checked too. With a preparation budget cut to
 * 0.2, both runs must come back as stuck. Either way the saved team has to parse again at the end.
 */
#include <regex>
#include <set>
#include <sstream>

#include "app/headless/AutoPlayer.h"
#include "game/GameFixture.h"
#include "game/PrefData.h"
#include "game/TeamData.h"

namespace {

// The saved state a run leaves must load again: cells unique and on the grid, wallets not negative.
void expectConsistentSave() {
  auto team = current_team::fromJson(PrefData::current_team());
  // A failed ASSERT leaves only this helper; the calling test carries on after it.
  ASSERT_TRUE(team) << PrefData::current_team();
  std::set<int> cells;
  for (const team_position& p : team->positions) {
    EXPECT_GE(p.index_pos, 0);
    EXPECT_LE(p.index_pos, 14);
    EXPECT_TRUE(cells.insert(p.index_pos).second) << "cell " << p.index_pos << " twice in " << PrefData::current_team();
    EXPECT_GE(p.evolution, 0);
    EXPECT_LE(p.evolution, 14);
  }
  EXPECT_GE(PrefData::long_coin(), 0);
  EXPECT_GE(PrefData::gem(), 0);
}

}  // namespace

TEST_F(GameTest, AutoplayProgressesThroughTheFirstLevels) {
  startGame();
  std::ostringstream out;
  app::AutoPlayer bot(*engine_, out);
  auto results = bot.run(5);
  ASSERT_EQ(results.size(), 5u);
  const std::regex line(R"(AUTOPLAY level=\d+ result=(win|lose|stuck) coins=\d+ gems=\d+ team=\d+ best_animal=\d+ best_human=\d+)");
  std::istringstream lines(out.str());
  int n = 0;
  for (std::string l; std::getline(lines, l); ++n) EXPECT_TRUE(std::regex_match(l, line)) << l;
  EXPECT_EQ(n, 5);
  // A win moves on to the next level and a loss repeats the same one: win, lose, win gives levels
  // 1, 2, 2, leaving 3 expected next and 2 levels unlocked.
  int expectedLevel = 1;
  for (const auto& r : results) {
    EXPECT_NE(r.result, "stuck") << "level " << r.level;
    EXPECT_EQ(r.level, expectedLevel);
    if (r.result == "win") expectedLevel++;
  }
  EXPECT_EQ(results[0].result, "win") << "the guided first level";
  EXPECT_EQ(results[1].best_animal, 2) << "the second level's guided merge";
  EXPECT_EQ(PrefData::level_unlock(), expectedLevel - 1);
  expectConsistentSave();
}

TEST_F(GameTest, AutoplayReportsAnOverrunLevelAndGoesOn) {
  startGame();
  std::ostringstream out;
  app::AutoPlayer::Budget tight;
  tight.prepare = 0.2;  // far too short for the guided first level
  app::AutoPlayer bot(*engine_, out, tight);
  auto results = bot.run(2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].result, "stuck");
  EXPECT_EQ(results[1].result, "stuck");
  EXPECT_EQ(results[1].level, 1) << "the level is loaded again";
  expectConsistentSave();
}
