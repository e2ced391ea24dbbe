/*
 * Runs whole scripts against a live game and compares the printed lines with what happened inside
 * it. The tests put saved preferences in place before startGame(), so that the game starts from
 * them, then hand a script to run() and look at its ERROR and STATE lines or at the engine and
 * popups directly. Successful commands other than dump print nothing here, which is why an empty
 * result counts as success.
 */
#include "ScriptFixture.h"
#include "engine/core/WallClock.h"
#include "game/PrefData.h"
#include "meta/NewLevelPopup.h"
#include "meta/UIController.h"
#include "platform/Services.h"
#include "units/DeletePopup.h"


TEST_F(ScriptTest, ErrorLinesNameTheLineAndTheRunGoesOn) {
  startGame();
  auto lines = run(
      "# a comment\n"
      "jump 3\n"
      "tap no_such_button\n"
      "tap btn_next\n"
      "drag 9 1\n"
      "sweep\n"
      "clock yesterday\n"
      "wait 0.5\n"
      "dump\n"
      "quit\n"
      "dump\n");
  // Six errors and one state. The second dump stands after quit and must print nothing.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "ERROR line 2: unknown command 'jump'");
  EXPECT_EQ(lines[1], "ERROR line 3: tap no_such_button: no button named 'no_such_button'");
  EXPECT_EQ(lines[2], "ERROR line 4: tap btn_next: button 'btn_next' is not active");
  EXPECT_EQ(lines[3], "ERROR line 5: drag: no unit on cell 9");
  EXPECT_EQ(lines[4], "ERROR line 6: sweep: no bonus layout is running");
  EXPECT_EQ(lines[5], "ERROR line 7: clock: cannot read 'yesterday'");
  EXPECT_EQ(lines[6].rfind("STATE ", 0), 0u) << "the line after the errors still runs; quit ends the script";
  // An exact comparison: a failed tap, drag or sweep that let even one frame pass would change the
  // time.
  EXPECT_EQ(states(lines)[0]["time"], 0.5 + 3 * engine_->fixedStep()) << "only `wait` advanced time";
  EXPECT_TRUE(engine_->quitting());
}

// Two open popups both own a btn_close, and together they cover the start button. The three taps
// show an ambiguous name refused, a covered button refused, and a path that picks one of the two
// buttons.
TEST_F(ScriptTest, TapsGoThroughThePointerLikeAFinger) {
  PrefData::set_current_team(team({{0, 0, 0}}));
  PrefData::set_level_unlock(5);
  startGame();
  UIController* ui = UIController::instace;
  ui->deletePopup->Show(lc().allies.front());
  ui->newLevelPopup->Show(std::vector<int>{0, 1});
  frames(20);
  auto lines = run("tap btn_close\ntap btn_start\ntap NewLevelPopup/btn_close\nwait 0.5\n");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "ERROR line 1: tap btn_close: 2 active buttons match 'btn_close'; name one by a path such as Parent/btn_close");
  // Compares only the beginning, leaving open which object is named as the cover.
  EXPECT_EQ(lines[1].rfind("ERROR line 2: tap btn_start: button 'btn_start' is covered by", 0), 0u) << lines[1];
  EXPECT_FALSE(ui->newLevelPopup->isOpen());
  EXPECT_TRUE(ui->deletePopup->isOpen());
  EXPECT_TRUE(lc().start_ui->activeSelf()) << "the covered start button was not pressed";
}

// Dropping a unit on an equal one merges them, and dropping it on a free cell moves it. The
// helper's triples are type, evolution and cell, so {0, 0, 5} dragged onto {0, 0, 0} leaves {0, 1,
// 0}.
TEST_F(ScriptTest, DragsMoveAndMergeThroughTheGrid) {
  PrefData::set_current_team(team({{0, 0, 0}, {0, 0, 5}, {1, 2, 9}}));
  PrefData::set_level_unlock(6);  // not a multiple of 5: no one-time offer covers the grid
  PrefData::set_animal_level(2);  // no new best tier: no close-up hides the grid
  startGame();
  auto lines = run("drag 5 0\nwait 0.5\ndrag 9 4\nwait 0.5\ndump\n");
  auto s = states(lines);
  ASSERT_EQ(s.size(), 1u) << lines.front();
  // JSON arrays compare in order: the moved unit is listed before the merged one.
  EXPECT_EQ(s[0]["team"], nlohmann::json::parse(team({{1, 2, 4}, {0, 1, 0}})));
  EXPECT_GT(haptics_->pulseCount(), 0);

  // Onto the delete zone (shown from the third level on while a unit is held): the confirmation.
  s = states(run("drag 4 delete\nwait 0.5\ndump\n"));
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]["popups"], nlohmann::json::array({"DeletePopup"}));
  s = states(run("tap DeletePopup/btn_confirm\nwait 0.5\ndump\n"));
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]["team"], nlohmann::json::parse(team({{0, 1, 0}})));
}

TEST_F(ScriptTest, AdsClockAndApplicationEvents) {
  auto ads = std::make_shared<platform::LocalAdNetwork>();
  // The ad network is installed globally, so it goes in before the game starts and is taken out
  // again at the end, lest later tests inherit it.
  platform::AdNetwork::install(ads);
  startGame();
  auto before = engine::WallClock::now();
  auto lines = run("ads fail\nclock +1d\nfocus lost\npause on\n");
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(ads->policy(), platform::AdPolicy::fail);
  // `before` was read ahead of the script, so the real time spent running can only add to the 24
  // hours.
  EXPECT_GE(engine::WallClock::now() - before, std::chrono::hours(24));
  EXPECT_FALSE(engine_->hasFocus());
  EXPECT_TRUE(engine_->paused());
  platform::AdNetwork::install(nullptr);
}

// The wall time is measured around the whole run, so it includes the script's own overhead; the
// tolerance of 0.1 s absorbs that and the last frame's length.
TEST_F(ScriptTest, RealtimeRunsFramesAtTheWallClocksPace) {
  startGame();
  const double before = engine_->time().unscaledTime;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(run("realtime 0.25").empty());
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double game = engine_->time().unscaledTime - before;
  EXPECT_GE(wall, 0.25);
  EXPECT_NEAR(game, wall, 0.1) << "game time follows the wall clock";
}
