#pragma once
// The result popup of a battle. Show(isWin) presents the result; Next() pays the level's gems on a
// win, advances the level after a won normal level and loads the next (or the same) level.
#include <vector>

#include "engine/routines/Routine.h"
#include "foundation/Popup.h"

namespace engine {
class Text;
}

class WinPopup : public Popup {
 public:
  // The result the popup was last shown with; true at the start of every run.
  static bool isWin;

  engine::GameObject* btn_next = nullptr;
  engine::GameObject* btn_next_lose_lv3 = nullptr;  // the quick retry of a loss at level 1 or 2
  engine::GameObject* win_obj = nullptr;
  engine::GameObject* lose_obj = nullptr;
  engine::Text* txt_gem = nullptr;
  engine::Text* txt_next = nullptr;  // the next button's label
  std::vector<engine::Text*> txt_coin_levels;
  bool getcoin = false;

  // data: bool isWin.
  void Show(std::any data = {}) override;
  void ShowResult(bool win);
  void Next();

 private:
  engine::Routine revealNext();
  engine::Routine nextStep(bool win, int levelNumber);
};
