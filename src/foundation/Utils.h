#pragma once
// Small utilities used all over the game's UI.
#include <cstdint>
#include <string>

class Utils {
 public:
  // The compact amount of every coin and gem text (divisions truncate):
  //   x <= 4999 (negatives included)      x in full          4999 -> "4999"
  //   5000 .. 999 999                     x / 10^3 and "K"   5999 -> "5K"
  //   10^6 .. 999 999 999                 x / 10^6 and "M"   1 500 000 -> "1M"
  //   10^9 .. 999 999 999 999 999         x / 10^9 and "B"   10^12 -> "1000B"
  //   x >= 10^15                          x in full
  // The 32-bit form never reaches the last row: 2 147 483 647 -> "2B".
  static std::string GetNumberAroundString(int32_t input);
  static std::string GetNumberAroundString(int64_t input);

  // The amount its compact text shows: rounded down to a multiple of 10^3, 10^6 or 10^9 in the
  // K, M and B rows above, unchanged in the others. Unit prices are rounded with it.
  static int64_t GetNumberAround(int64_t input);

  // Number of the layer named "UI", looked up on first use; -1 until then.
  static int32_t UILayer;
  // True when any UI element under the pointer lies on the UI layer, so that taps on buttons do
  // not also pick up units or grid cells.
  static bool IsPointerOverUIElement();
};
