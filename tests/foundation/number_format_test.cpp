/*
 * Checks that the shortened text of an amount and its rounded value agree, over a table with both
 * sides of each limit. Shortening cuts off and never rounds up, so 5999 becomes "5K" and 5000.
 */
#include "foundation/Utils.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

TEST(NumberFormatTest, CompactTextAndRoundedValueAgree) {
  struct Row {
    int64_t input;
    const char* text;
    int64_t around;
  };
  // K starts at 5000, not at 1000, and B is the largest unit, so it runs up to 999999B. From 10^15
  // on the number is written in full again.
  const Row rows[] = {
      {INT64_MIN, "-9223372036854775808", INT64_MIN},
      {-1'500'000, "-1500000", -1'500'000},  // negatives are always shown in full
      {0, "0", 0},
      {4999, "4999", 4999},
      {5000, "5K", 5000},
      {5999, "5K", 5000},
      {999'999, "999K", 999'000},
      {1'000'000, "1M", 1'000'000},
      {1'500'000, "1M", 1'000'000},
      {999'999'999, "999M", 999'000'000},
      {1'000'000'000, "1B", 1'000'000'000},
      {2'147'483'647, "2B", 2'000'000'000},
      {1'000'000'000'000, "1000B", 1'000'000'000'000},
      {999'999'999'999'999, "999999B", 999'999'000'000'000},
      {1'000'000'000'000'000, "1000000000000000", 1'000'000'000'000'000},
      {INT64_MAX, "9223372036854775807", INT64_MAX},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Utils::GetNumberAroundString(r.input), r.text) << r.input;
    EXPECT_EQ(Utils::GetNumberAround(r.input), r.around) << r.input;
    // Rows that fit are also passed as int32_t, which must give the same text.
    if (r.input >= INT32_MIN && r.input <= INT32_MAX) {
      EXPECT_EQ(Utils::GetNumberAroundString(static_cast<int32_t>(r.input)), r.text) << r.input;
    }
  }
  EXPECT_EQ(Utils::GetNumberAroundString(INT32_MIN), "-2147483648");
}

}  // namespace
