#pragma once
// The lucky wheel: eight coin and key segments drawn anew at every opening. The first coin segment
// is the jackpot (priority 0): shown in a highlight colour, never the result of a spin. A spin
// turns the wheel three full turns and more in 2 s and pays the segment under the pointer.
// data of Show: bool, true when the opening offers a free spin.
#include <cstdint>
#include <vector>

#include "engine/routines/Routine.h"
#include "foundation/Popup.h"

namespace engine {
class Text;
}

struct LuckyReward {
  enum class type : int32_t { coin = 0, key = 1 };
  type _type = type::coin;
  int32_t count = 0;     // the amount shown
  int32_t priority = 1;  // 0 = never drawn as the result, 1 = can be drawn
};

class LuckyWheelPopup : public Popup {
 public:
  static constexpr int kSegments = 8;

  std::vector<LuckyReward> rewards;      // the segments of this opening, segment 0 first
  engine::Transform* wheel = nullptr;    // the turning wheel
  std::vector<engine::Text*> txt_rewards;
  // Segment k sits 45 x k degrees clockwise from the pointer at rotation zero; child 0 of each holds
  // the coin picture (its child 0), the key picture (its child 1) and the label.
  std::vector<engine::Transform*> rewards_obj;
  engine::GameObject* light = nullptr;  // rim lights, blinking while idle
  engine::GameObject *btn_spin = nullptr, *btn_spin_video = nullptr;
  engine::GameObject* key_fly = nullptr;  // the key that flies to the HUD's key slot
  bool spin_completed = true;  // no spin is running
  int try_close = 0;           // close requests ignored during spins so far
  // Engine run time of the last free spin of this run; 0 until then.
  static double spin_at;
  // The segment the last spin stopped at (-1 before any).
  int last_result = -1;

  void Show(std::any data = {}) override;
  void Spin(bool freeSpin);
  void SpinVideo();
  void Hide() override;

  // The eight segments as Show draws them, from the game's random source.
  static std::vector<LuckyReward> DrawRewards(int32_t levelUnlock, int64_t priceAnimal, int64_t priceHuman);
  // The jackpot amount for a level index.
  static int32_t JackpotCount(int32_t levelUnlock);
  // The rotation of a spin that stops at segment k: 45 x (8 - k) + 1080 degrees.
  static int SpinAngle(int k) { return (360 / kSegments) * (kSegments - k) + 1080; }
  static constexpr double kSpinSeconds = 2.0;
  // The wheel's turn now, degrees counter-clockwise in [0, 360).
  float WheelAngle() const;
  // The segment whose middle is nearest the pointer at the wheel's present turn (-1 without one).
  int SegmentUnderPointer() const;

 private:
  engine::Routine blink();
  void payout(int k);
};
