#pragma once
// The result popup of a battle, one popup for both outcomes. Show(isWin) presents the result, logs
// the level, counts the loss streak and sets the bonus multiplier; GetBonus pays the multiplier bar's
// reward for a rewarded video; Next pays the level's gems on a win, advances the level after a won
// normal level and loads it (or, after a loss from level 4 on, offers the bonus level).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "foundation/Popup.h"

namespace engine {
class Text;
class Image;
class Animator;
}  // namespace engine
class BonusRW;

// Marks the lose view of the result popup; it has no behaviour of its own.
class LosePopup : public engine::Component {};

class WinPopup : public Popup {
 public:
  // Per run.
  // isWin and coin are the level model's records of the run (LevelModel::last_battle_won and
  // result_coin), which the game layer reads too.
  static bool& isWin;                // the result the popup was last shown with; true at start
  static std::vector<bool> win_chains;  // every result shown in this run, oldest first
  static int64_t& coin;              // base of the bonus bar: x10Coin x the battle's coins
  static void resetRun();

  int start_next_y = -420, end_next_y = -300;  // the next button before and after the bonus
  BonusRW* bonusrw = nullptr;
  std::vector<engine::Text*> txt_coin_levels;
  engine::Text* txt_continue = nullptr;  // the next button's label
  engine::Text* txt_gem = nullptr;
  engine::Text* txt_x10 = nullptr;
  engine::Text* txt_enemy_hp_percent = nullptr;
  engine::Image* img_enemy_hp_percent = nullptr;
  engine::GameObject* bonus = nullptr;
  engine::GameObject* i_next = nullptr;
  engine::GameObject* btn_bonus_coin = nullptr;
  engine::GameObject* btn_next = nullptr;  // child 0 is its icon
  engine::GameObject* btn_next_lose_lv3 = nullptr;  // the quick retry of a loss at level 1 or 2
  engine::GameObject* win_obj = nullptr;
  engine::GameObject* lose_obj = nullptr;
  engine::Animator* endlevel_fade = nullptr;
  engine::Image* endlevel_fade_image = nullptr;
  struct Picture {
    std::string sprite;
    engine::Color color;
  };
  Picture fade_win{"banner_win", {1.0f, 0.78f, 0.2f, 1}}, fade_lose{"banner_lose", {0.45f, 0.5f, 0.6f, 1}};
  float x10Coin = 1;  // kept between openings, so repeated losses add up
  bool getcoin = false;

  void OnEnable() override;
  // data: bool isWin.
  void Show(std::any data = {}) override;
  void ShowResult(bool win) { Show(win); }
  void GetBonus();
  void Next();
  // Deactivates at once, with no closing animation.
  void Hide() override;

  // The loss streak at the end of win_chains.
  static int lossStreak();
  // x10Coin after a result at level number L with loss streak c, from `current`.
  static float multiplierAfter(float current, bool win, int L, int c);
  // What a bonus level adds for its count of plays.
  static float bonusLevelAddition(int playCount);

 private:
  engine::Routine revealNext();
  engine::Routine nextStep(bool win, int L);
  void placeNext(int y);
};
