/*
 * Checks that a seed makes the draws repeatable and that integer and float ranges keep to their
 * bounds, empty and reversed ones included.
 */
#include "engine/core/Random.h"

#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RandomTest, SameSeedGivesSameSequence) {
  const auto draw = [] {
    std::vector<float> v;
    // Each entry adds an integer and a float draw, so comparing the lists covers both kinds.
    for (int i = 0; i < 20; ++i) v.push_back(static_cast<float>(Random::Range(0, 1000)) + Random::value());
    return v;
  };
  Random::seed(42);
  const auto first = draw();
  Random::seed(42);
  EXPECT_EQ(draw(), first);
  Random::seed(43);
  EXPECT_NE(draw(), first);
}

TEST(RandomTest, DrawsStayWithinTheirBounds) {
  Random::seed(7);
  bool sawMin = false, sawLast = false;
  for (int i = 0; i < 2000; ++i) {
    const int r = Random::Range(-3, 3);
    ASSERT_GE(r, -3);
    ASSERT_LT(r, 3);
    // The upper bound is exclusive for integers, so 2 is the last value. With six possible values,
    // 2000 draws all but surely hit both ends.
    sawMin |= r == -3;
    sawLast |= r == 2;
    const float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    const float g = Random::Range(2.5f, 1.5f);  // bounds in either order
    ASSERT_GE(g, 1.5f);
    ASSERT_LE(g, 2.5f);
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawLast);
  EXPECT_EQ(Random::Range(5, 5), 5);  // empty ranges give their lower end
  EXPECT_EQ(Random::Range(5, 1), 5);
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
  for (int i = 0; i < 100; ++i) {
    const int r = Random::Range(INT_MIN, INT_MAX);  // span of 2^32 - 1 must not overflow
    ASSERT_LT(r, INT_MAX);
  }
}

}  // namespace
}  // namespace engine
