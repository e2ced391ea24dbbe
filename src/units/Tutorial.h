#pragma once
// Guides a new player through the first two levels: buy a ranged unit and move a unit in the
// first, buy a melee unit and merge two in the second. The start button shows only once the
// current step is done.
#include "engine/scene/Component.h"

class LevelModel;
class GridSelection;

class Tutorial : public engine::Component {
 public:
  // The level whose units the lessons point at, and its grid (handed by the game scene).
  LevelModel* model = nullptr;
  GridSelection* grid = nullptr;
  engine::GameObject* btn_buy_human = nullptr;
  engine::GameObject* btn_not_huy_human = nullptr;
  engine::GameObject* btn_buy_animal = nullptr;
  engine::GameObject* btn_not_buy_animal = nullptr;
  engine::GameObject* fade_button = nullptr;
  engine::GameObject* arrow_merge = nullptr;
  engine::GameObject* arrow_move_animal = nullptr;
  bool in_tutorial = false;

  void SetBtns(engine::GameObject* buyHuman, engine::GameObject* notbuyHuman, engine::GameObject* buyAnimal,
               engine::GameObject* notbuyAnimal);
  void LoadLevel(int level_index);
  void OnClickBuyHuman();
  void OnClickBuyAnimal();
  void OnMoveAlly();
  void OnMerge();
  bool CompleteTutorial() const;
  // While the merge arrow shows, it runs from one of two units that can merge to the other.
  void LateUpdate() override;

 private:
  void showHand(engine::GameObject* button, bool on);
  void hideBuyButtons();
  void placeMergeArrow();
  void placeMoveArrow();
  // Lays an arrow from one world point to another as they stand on screen.
  void placeArrow(engine::GameObject* arrow, engine::Vec3 from, engine::Vec3 to);
};
