#pragma once
// Guides a new player through the first two levels with a pointing hand.
#include "engine/scene/Component.h"

class Tutorial : public engine::Component {
 public:
  engine::GameObject* buy_human = nullptr;
  engine::GameObject* notbuy_human = nullptr;
  engine::GameObject* buy_animal = nullptr;
  engine::GameObject* notbuy_animal = nullptr;

  void SetBtns(engine::GameObject* buyHuman, engine::GameObject* notbuyHuman, engine::GameObject* buyAnimal,
               engine::GameObject* notbuyAnimal);
  void LoadLevel(int level_index);
  // True once the steps of the current level's tutorial are done (always outside the tutorial levels).
  bool CompleteTutorial() const { return complete_; }
  void OnClickBuyAnimal() {}
  void OnClickBuyHuman() {}
  void OnMoveAlly() {}
  void OnMerge() {}

 private:
  bool complete_ = true;
};
