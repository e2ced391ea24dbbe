/*
 * Starts the game scene from different saves and checks what LevelControl builds: the team on its
 * cells, the prices, the enemies, the stage map and the progress marks. Saved values are written
 * before startGame(), since restoring happens during the load, while later level changes go
 * straight through LoadLevel with a zero-based index.
 */
#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "game/GridSelection.h"
#include "game/Level.h"
#include "game/PrefData.h"

using namespace engine;

TEST_F(GameTest, NewPlayerFirstLoad) {
  startGame();
  EXPECT_EQ(lc().txt_level->text, "关卡 1");
  ASSERT_EQ(lc().allies.size(), 1u);
  Ally* a = lc().allies[0];
  EXPECT_EQ(a->animalType, animal_type::animal);
  EXPECT_EQ(a->evolution, evolution::e1);
  EXPECT_EQ(a->grid, lc().grid->grids[2]);
  EXPECT_TRUE(approx(a->transform().position(), lc().grid->grids[2]->position()));
  EXPECT_EQ(PrefData::current_team(), R"({"positions":[{"type":0,"evolution":0,"index_pos":2}]})");
  // The unit given to a new player counts as a spawn, yet both prices are still 0; by the formula
  // in the next test a count of 1 would cost 22.
  EXPECT_EQ(PrefData::animal_spawn_count(), 1);
  EXPECT_EQ(lc().price_animal, 0);
  EXPECT_EQ(lc().price_human, 0);
  Transform& ui = lc().start_ui->transform();
  EXPECT_TRUE(ui.getChild(0)->gameObject()->activeSelf());
  // Of the pre-battle UI only the first child is visible on a new player's first level.
  for (int i = 1; i < ui.childCount(); ++i) EXPECT_FALSE(ui.getChild(i)->gameObject()->activeSelf());
  EXPECT_EQ(lc().enemies.size(), content_->levels.levels[0].enemies.size());
  EXPECT_EQ(lc().cur_level, 1);
}

TEST_F(GameTest, SavedTeamIsRestoredOnItsCellsAndPricesComputed) {
  PrefData::set_current_team(
      R"({"positions":[{"type":0,"evolution":2,"index_pos":4},{"type":1,"evolution":0,"index_pos":9},{"type":0,"evolution":0,"index_pos":0}]})");
  PrefData::set_animal_spawn_count(6);
  PrefData::set_human_spawn_count(1);
  PrefData::set_level_unlock(3);
  startGame();
  ASSERT_EQ(lc().allies.size(), 3u);
  EXPECT_EQ(lc().allies[0]->grid, lc().grid->grids[4]);
  EXPECT_EQ(lc().allies[0]->evolution, evolution::e3);
  EXPECT_EQ(lc().allies[1]->animalType, animal_type::human);
  EXPECT_EQ(lc().allies[1]->grid, lc().grid->grids[9]);
  // The price is 2 + 20 * count * count: six animals bought give 2 + 20 * 36 = 722, and one human
  // gives 22.
  EXPECT_EQ(lc().price_animal, 2 + 20 * 36);
  EXPECT_EQ(lc().price_human, 2 + 20);
  EXPECT_EQ(lc().txt_level->text, "关卡 4");
  EXPECT_EQ(PrefData::animal_spawn_count(), 6) << "restoring does not count units again";
}

TEST_F(GameTest, UnusableSavedEntriesAreDroppedAndTheRestKept) {
  struct Case {
    const char* saved;
    size_t kept;
  };
  // A usable entry has type 0 or 1, and an evolution and a cell from 0 to 14, all written as
  // integers. In the last row 1.0 and "2" are both refused, which leaves only the middle entry.
  // When two entries name one cell, one unit is kept.
  const Case cases[] = {
      {R"({"positions":[{"type":0,"evolution":0,"index_pos":15},{"type":1,"evolution":1,"index_pos":3}]})", 1},  // cell out of range
      {R"({"positions":[{"type":2,"evolution":0,"index_pos":1},{"type":0,"evolution":15,"index_pos":2}]})", 0},  // bad kind, bad tier
      {R"({"positions":[{"type":0,"evolution":0,"index_pos":5},{"type":1,"evolution":0,"index_pos":5}]})", 1},  // cell taken
      {R"({"positions":[{"type":0,"evolution":1.0,"index_pos":5},{"type":1,"evolution":0,"index_pos":6},{"type":0,"evolution":"2","index_pos":7}]})", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    PrefData::set_current_team(c.saved);
    // Opened before the scene is built, because the dropped entries are logged during the load.
    LogCapture log;
    startGame();
    EXPECT_EQ(lc().allies.size(), c.kept);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Saved team entry dropped"));
    EXPECT_EQ(current_team::fromJson(PrefData::current_team())->positions.size(), c.kept) << "the save is mended";
  }
  PrefData::set_current_team("{not json");
  LogCapture log;
  startGame();
  EXPECT_TRUE(log.contains(LogLevel::Error, "Saved team cannot be read"));
  EXPECT_EQ(lc().allies.size(), 1u) << "an unreadable team starts a new player's team";
}

TEST_F(GameTest, StageMapChangesEveryThreeLevels) {
  startGame();
  struct Case { int level; int map; };
  // The map is the level index divided by 3, capped at 10: 29 gives 9, 30 gives 10, and 59 would
  // give 19 but stays at 10.
  const Case cases[] = {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {29, 9}, {30, 10}, {59, 10}};
  for (const Case& c : cases) {
    // Rows beyond the number of levels are skipped, so the table may reach further than the
    // content does.
    if (c.level >= LevelControl::levelCount) continue;
    lc().LoadLevel(c.level);
    EXPECT_EQ(lc().levelobj->shownMap(), c.map) << "level index " << c.level;
  }
  lc().LoadLevel(9);  // cur_level 10: no progress mark
  for (Transform* m : lc().level_checks) EXPECT_FALSE(m->gameObject()->activeSelf());
  lc().LoadLevel(8);  // cur_level 9: nine marks
  int shown = 0;
  for (Transform* m : lc().level_checks) shown += m->gameObject()->activeSelf();
  EXPECT_EQ(shown, 9);
}

TEST_F(GameTest, EnemiesFillSlotsInOrderAndEveryLevelStartsAtTheFirstSlot) {
  startGame();
  size_t biggest = content_->levels.biggestLevel();
  lc().LoadLevel(static_cast<int>(biggest));
  const auto& slots = lc().levelobj->slots;
  // Compared first, so that the loop below checks the complete enemy list of the level.
  ASSERT_EQ(lc().enemies.size(), content_->levels.levels[biggest].enemies.size());
  for (size_t i = 0; i < lc().enemies.size(); ++i)
    EXPECT_TRUE(approx(lc().enemies[i]->transform().position(), slots[i]->position())) << i;
  // Going from a large level back to the first shows that slot counting restarts: enemy 0 must
  // stand on slot 0, not on the slot after the last one used.
  lc().LoadLevel(0);
  EXPECT_TRUE(approx(lc().enemies[0]->transform().position(), slots[0]->position()));
}
