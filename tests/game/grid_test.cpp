/*
 * Plays the pre-battle grid through the pointer: units are pressed, dragged over cells and
 * dropped, and the outcome is a merge, a move, a snap back or an offer to delete. Results are read
 * in two places that must agree, the allies registered with the level controller and the team text
 * saved in PrefData. A team entry is type, evolution and cell, with evolution counted from 0, so 8
 * in the text is e9.
 */
#include "GameFixture.h"
#include "game/PrefData.h"
#include "meta/NewLevelPopup.h"
#include "meta/UIController.h"
#include "engine/ui/Graphic.h"
#include "units/DeletePopup.h"
#include "units/Deleting.h"
#include "game/TeamData.h"

using namespace engine;


class GridTest : public GameTest {
 protected:
  // The preferences are written first, because the scene builds its units from them as it starts.
  // The default level lies past the special rules of the first levels.
  void startWith(const std::string& t, int levelUnlock = 5) {
    PrefData::set_current_team(t);
    PrefData::set_level_unlock(levelUnlock);
    startGame();
  }
};

TEST_F(GridTest, TwoE9AnimalsMergeIntoAnE10WithTheCloseUp) {
  startWith(team({{0, 8, 0}, {0, 8, 1}}));
  // The merge reaches tier 10, above the stored animal level 9, so it counts as a new best and
  // starts the close-up.
  PrefData::set_animal_level(9);
  drag(0, 1);
  ASSERT_EQ(lc().allies.size(), 1u);
  Ally* merged = allyOn(1);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->evolution, evolution::e10);
  EXPECT_EQ(PrefData::current_team(), team({{0, 9, 1}}));
  EXPECT_EQ(PrefData::animal_level(), 10);
  EXPECT_FALSE(lc().start_ui->activeSelf()) << "the close-up hides the pre-battle UI";
  advance(8);
  EXPECT_TRUE(lc().start_ui->activeSelf());
  NewLevelPopup* popup = UIController::instace->newLevelPopup;
  EXPECT_TRUE(popup->isOpen());
  // Type 0 and evolution 9, that is the e10 animal just made.
  EXPECT_EQ(popup->shown, (std::vector<int>{0, 9}));
  EXPECT_TRUE(approx(lc().camera->position(), lc().cam_pos, 1e-3f));
}

TEST_F(GridTest, ATapSkipsTheCloseUpToItsPopupAndWithoutOneItsTimingStays) {
  // A tap while the camera flies in, holds or flies back: the camera is home and the popup open
  // within the next frames. Untouched, the popup still waits for the whole close-up.
  for (double tapAt : {0.5, 3.0, 5.5, -1.0}) {
    SCOPED_TRACE(tapAt);
    startWith(team({{0, 8, 0}, {0, 8, 1}}));
    PrefData::set_animal_level(9);
    drag(0, 1);
    NewLevelPopup* popup = UIController::instace->newLevelPopup;
    if (tapAt < 0) {
      // The popup is still closed at 6.5 s and open by 8 s, which brackets the end of an untouched
      // close-up.
      advance(6.5);
      EXPECT_FALSE(popup->isOpen()) << "the close-up still runs";
      advance(1.5);
    } else {
      advance(tapAt);
      ASSERT_FALSE(popup->isOpen());
      const Vec2 empty{static_cast<float>(engine_->screenWidth()) / 2, static_cast<float>(engine_->screenHeight()) * 0.45f};
      press(empty);
      release(empty);
      frames(2);
    }
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->shown, (std::vector<int>{0, 9}));
    EXPECT_TRUE(lc().start_ui->activeSelf());
    EXPECT_TRUE(approx(lc().camera->position(), lc().cam_pos, 1e-3f));
    popup->Hide();
  }
}

TEST_F(GridTest, DropsThatSnapBackLeaveTheTeamUnchanged) {
  struct Case {
    const char* what;
    std::string team;
    int from, to;
  };
  const Case cases[] = {
      {"two e10 never merge", team({{0, 9, 0}, {0, 9, 1}}), 0, 1},
      {"animal on a human of the same tier", team({{0, 2, 0}, {1, 2, 1}}), 0, 1},
      {"another tier", team({{0, 2, 0}, {0, 3, 1}}), 0, 1},
      {"onto its own cell", team({{0, 2, 0}, {0, 3, 1}}), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startWith(c.team);
    // Looked up before the drag, so the checks below follow this very object even if it ended up
    // on another cell.
    Ally* dragged = allyOn(c.from);
    drag(c.from, c.to);
    EXPECT_EQ(lc().allies.size(), 2u);
    // Compared as text, so a changed order of the entries would fail as well as a changed cell.
    EXPECT_EQ(PrefData::current_team(), c.team);
    EXPECT_EQ(dragged->grid, lc().grid->grids[static_cast<size_t>(c.from)]);
    EXPECT_TRUE(approx(dragged->transform().position(), lc().grid->grids[static_cast<size_t>(c.from)]->position()));
    EXPECT_EQ(Ally::current, nullptr);
  }
}

TEST_F(GridTest, MoveToAnEmptyCellIsSavedAndEachCellChangeVibratesOnce) {
  startWith(team({{0, 2, 0}, {1, 2, 1}}));
  haptics_->reset();
  // The drag also ends with a second frame on cell 6, which must not add a pulse.
  drag(0, 6, {5});  // the unit's own cell, then 5, then 6: three cells
  EXPECT_EQ(haptics_->pulseCount(), 3);
  // The moved unit keeps its place in the saved list; only its cell changes.
  EXPECT_EQ(PrefData::current_team(), team({{0, 2, 6}, {1, 2, 1}}));
  EXPECT_NE(allyOn(6), nullptr);
  haptics_->reset();
  press(unitPoint(6));
  for (int i = 0; i < 5; ++i) moveTo(cellPoint(6));
  release(cellPoint(6));
  EXPECT_EQ(haptics_->pulseCount(), 1) << "staying on one cell gives one pulse";
}

TEST_F(GridTest, FirstLevelRules) {
  // A single ally in level 1 cannot be dragged.
  startWith("", 0);
  drag(2, 7);
  EXPECT_NE(allyOn(2), nullptr);
  EXPECT_EQ(allyOn(7), nullptr);
  // With two allies in the first level every empty cell takes a move, not only cell 12.
  startWith(team({{0, 0, 2}, {1, 0, 1}}), 0);
  drag(2, 7);
  EXPECT_NE(allyOn(7), nullptr);
  EXPECT_EQ(PrefData::current_team(), team({{0, 0, 7}, {1, 0, 1}}));
  drag(7, 12);
  EXPECT_NE(allyOn(12), nullptr);
  EXPECT_EQ(PrefData::current_team(), team({{0, 0, 12}, {1, 0, 1}}));
}

TEST_F(GridTest, DropOverTheDeleteZoneOffersTheUnitAndConfirmRemovesIt) {
  startWith(team({{0, 2, 0}, {1, 3, 1}, {0, 4, 2}}));
  GameObject* zone = UIController::instace->btn_delete;
  Ally* held = allyOn(1);
  press(unitPoint(1));
  // The zone appears once a drag is under way, so the unit is moved over a cell before the zone's
  // rectangle is read.
  moveTo(cellPoint(6));
  ASSERT_TRUE(zone->activeSelf()) << "shown while dragging from the third level on";
  Rect r = zone->getComponent<RectTransform>()->screenRect();
  Vec2 over{r.x + r.w / 2, r.y + r.h / 2};
  moveTo(over);
  release(over);
  frames(1);
  EXPECT_FALSE(zone->activeSelf());
  DeletePopup* popup = UIController::instace->deletePopup;
  ASSERT_TRUE(popup->isOpen());
  EXPECT_EQ(popup->ally, held);
  // Saved evolution 3 is tier e4, and the icon is named by kind and tier.
  EXPECT_EQ(popup->img_icon->sprite, "human_e4");
  drag(0, 5);  // the open popup takes the pointer: nothing moves
  EXPECT_NE(allyOn(0), nullptr);
  popup->Confirm();
  advance(0.2);
  EXPECT_EQ(lc().allies.size(), 2u);
  EXPECT_TRUE(std::find(lc().allies.begin(), lc().allies.end(), held) == lc().allies.end());
  EXPECT_EQ(PrefData::current_team(), team({{0, 2, 0}, {0, 4, 2}}));
  EXPECT_FALSE(popup->isOpen());
}

// Every unit stands in one place: one registered object per saved entry, on that entry's cell, and no
// object twice.
static void expectOneUnitPerSavedCell(LevelControl& lc) {
  auto saved = current_team::fromJson(PrefData::current_team());
  ASSERT_TRUE(saved);
  std::vector<int> savedCells, standing;
  for (const team_position& p : saved->positions) savedCells.push_back(p.index_pos);
  for (Ally* a : lc.allies) {
    EXPECT_EQ(std::count(lc.allies.begin(), lc.allies.end(), a), 1) << "one object registered twice";
    EXPECT_TRUE(a->gameObject()->activeSelf());
    standing.push_back(lc.grid->indexOf(a->grid));
  }
  std::sort(savedCells.begin(), savedCells.end());
  std::sort(standing.begin(), standing.end());
  EXPECT_EQ(standing, savedCells) << PrefData::current_team();
  // Needed besides the comparison above: if both lists held the same cell twice, they would still
  // be equal. Sorting has put equal cells side by side.
  EXPECT_EQ(std::adjacent_find(standing.begin(), standing.end()), standing.end()) << "two units on one cell";
}

TEST_F(GridTest, ADropOverTheDeleteZoneOnlyOffersTheUnitAndCancelLeavesItWhereItStood) {
  // A drop on the bin only offers the unit: with an equal unit or nothing on cell 14 (where the
  // bin used to lie) there is neither a merge nor a move.
  struct Case {
    const char* what;
    std::string team;
  };
  const Case cases[] = {
      {"onto an equal unit", team({{0, 2, 0}, {0, 2, 14}, {1, 3, 4}, {0, 0, 9}})},
      {"onto an empty cell", team({{0, 2, 0}, {1, 3, 4}, {0, 0, 9}})},
  };
  for (const Case& c : cases) {
    for (bool confirm : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (confirm ? ", confirmed" : ", cancelled"));
      startWith(c.team);
      // Enough coins for the purchases at the end of each round.
      PrefData::set_long_coin(1'000'000);
      Ally* held = allyOn(0);
      const size_t units = lc().allies.size();
      press(unitPoint(0));
      moveTo(cellPoint(6));
      Rect r = UIController::instace->btn_delete->getComponent<RectTransform>()->screenRect();
      Vec2 over = r.center();
      moveTo(over);
      // One more frame with the pointer held still over the bin, so the hover state is settled
      // before it is checked.
      frames(1);
      ASSERT_TRUE(Deleting::holding);
      ASSERT_EQ(GridSelection::current_grid, nullptr) << "the bin lies over no cell";
      release(over);
      frames(1);
      DeletePopup* popup = UIController::instace->deletePopup;
      ASSERT_TRUE(popup->isOpen());
      EXPECT_EQ(popup->ally, held);
      EXPECT_EQ(lc().allies.size(), units) << "no merge";
      EXPECT_EQ(PrefData::current_team(), c.team) << "no move";
      EXPECT_EQ(held->grid, lc().grid->grids[0]);
      EXPECT_TRUE(approx(held->transform().position(), lc().grid->grids[0]->position()));
      if (confirm) {
        popup->Confirm();
        // The unit leaves the registry at once, without waiting for a frame.
        EXPECT_EQ(lc().allies.size(), units - 1);
      } else {
        popup->Hide();
        EXPECT_EQ(allyOn(0), held);
      }
      advance(0.5);
      // New units may reuse objects given back earlier. Had the drop left a unit both registered
      // and free for reuse, it would now turn up twice or share a cell.
      for (int i = 0; i < 4; ++i) lc().BuyAnimal();
      expectOneUnitPerSavedCell(lc());
    }
  }
}

TEST_F(GridTest, AUnitNoLongerOnTheGridIsNotRemovedAgain) {
  startWith(team({{0, 2, 0}, {0, 2, 1}, {1, 3, 4}}));
  // The merge gives e4, below the stored level 10, so it is no new best.
  PrefData::set_animal_level(10);  // no close-up
  Ally* gone = allyOn(0);
  drag(0, 1);  // merged: the dragged unit's object is back in its pool
  ASSERT_EQ(lc().allies.size(), 2u);
  // The pointer still refers to a live object but no longer to a registered unit, so the call must
  // change neither the registry nor the saved team.
  lc().RemoveAlly(gone);
  EXPECT_EQ(lc().allies.size(), 2u);
  // The merged unit is saved as a new last entry, after the human that was third.
  EXPECT_EQ(PrefData::current_team(), team({{1, 3, 4}, {0, 3, 1}}));
  // Tier e3 is that of the unit merged away, so these spawns draw on the same pool and would hand
  // out its object twice if it had been returned twice.
  for (int i = 0; i < 3; ++i)  // more units than the pool the removed one went back to holds
    lc().SpawnAlly(lc().GetGridAvailable().front(), evolution::e3, animal_type::animal, true, false);
  expectOneUnitPerSavedCell(lc());
}
