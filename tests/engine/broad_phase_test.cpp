// The broad phase must report exactly the pairs of boxes within the margin on all three axes, also
// when it starts from the previous call's order: boxes drifting, boxes jumping far, the box count
// changing, and the sweep axis changing between calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/BroadPhase.h"

using namespace engine;

namespace {

using Pairs = std::set<std::pair<uint32_t, uint32_t>>;

Pairs bruteForce(const std::vector<Aabb>& boxes, float margin) {
  auto apart = [&](float loA, float hiA, float loB, float hiB) { return loB > hiA + margin || loA > hiB + margin; };
  Pairs out;
  for (uint32_t i = 0; i < boxes.size(); ++i)
    for (uint32_t j = i + 1; j < boxes.size(); ++j) {
      const Aabb &a = boxes[i], &b = boxes[j];
      if (apart(a.min.x, a.max.x, b.min.x, b.max.x) || apart(a.min.y, a.max.y, b.min.y, b.max.y) ||
          apart(a.min.z, a.max.z, b.min.z, b.max.z))
        continue;
      out.insert({i, j});
    }
  return out;
}

Pairs normalised(const std::vector<std::pair<uint32_t, uint32_t>>& found) {
  Pairs out;
  for (auto [i, j] : found) {
    EXPECT_NE(i, j);
    EXPECT_TRUE(out.insert({std::min(i, j), std::max(i, j)}).second) << "pair reported twice: " << i << "," << j;
  }
  return out;
}

Aabb box(Vec3 c, float h) { return {c - Vec3{h, h, h}, c + Vec3{h, h, h}}; }

TEST(BroadPhaseTest, MatchesEveryPairTestedAgainstEveryOtherAcrossCalls) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> spot(-10, 10), drift(-0.3f, 0.3f), half(0.2f, 1.2f);
  std::vector<Aabb> boxes;
  // Two rows facing each other along z, as armies stand; spread widest along x at first.
  for (int i = 0; i < 120; ++i)
    boxes.push_back(box({static_cast<float>(i % 30) * 1.2f - 18, 0, i < 60 ? -3.0f : 3.0f}, 0.6f));
  BroadPhase broad;
  std::vector<std::pair<uint32_t, uint32_t>> found;
  enum class Change { Drift, Jump, Grow, Shrink, TurnAxis };
  const Change changes[] = {Change::Drift, Change::Drift, Change::Jump, Change::Drift, Change::Grow,
                            Change::Drift, Change::Shrink, Change::TurnAxis, Change::Drift, Change::Jump};
  int call = 0;
  for (Change c : changes) {
    switch (c) {
      case Change::Drift:
        for (Aabb& b : boxes) {
          Vec3 d{drift(rng), 0, drift(rng)};
          b = {b.min + d, b.max + d};
        }
        break;
      case Change::Jump:  // far moves: the kept order is of little use
        for (Aabb& b : boxes) b = box({spot(rng), spot(rng) * 0.1f, spot(rng)}, half(rng));
        break;
      case Change::Grow:
        for (int i = 0; i < 15; ++i) boxes.push_back(box({spot(rng), 0, spot(rng)}, half(rng)));
        break;
      case Change::Shrink: boxes.resize(boxes.size() - 20); break;
      case Change::TurnAxis:  // now spread widest along y
        for (Aabb& b : boxes) {
          Vec3 d{0, spot(rng) * 5, 0};
          b = {b.min + d, b.max + d};
        }
        break;
    }
    broad.findPairs(boxes, 0.01f, found);
    EXPECT_EQ(normalised(found), bruteForce(boxes, 0.01f)) << "call " << call;
    ++call;
  }
}

// A crowd of a few hundred boxes, as a melee of two armies: with large boxes among them, boxes
// touching within the margin across cell borders, stacked in y, and moving between calls.
TEST(BroadPhaseTest, ACrowdFindsEveryPairTestedAgainstEveryOther) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> spot(-10, 10), drift(-0.4f, 0.4f), half(0.2f, 1.2f);
  std::vector<Aabb> boxes;
  for (int i = 0; i < 400; ++i) boxes.push_back(box({spot(rng), spot(rng) * 0.2f, spot(rng)}, half(rng)));
  for (int i = 0; i < 20; ++i) {  // rows exactly 0.005 and 0.02 apart, and a column in y
    boxes.push_back(box({-12.0f + 2.005f * static_cast<float>(i), 30, 0}, 1));
    boxes.push_back(box({-12.0f + 2.02f * static_cast<float>(i), 40, 5}, 1));
    boxes.push_back(box({3, 2.0f * static_cast<float>(i), 3}, 1));
  }
  boxes.push_back(box({0, 0, 0}, 15));  // larger than the crowd
  boxes.push_back(box({20, 0, 20}, 12));
  BroadPhase broad;
  std::vector<std::pair<uint32_t, uint32_t>> found;
  for (int call = 0; call < 4; ++call) {
    broad.findPairs(boxes, 0.01f, found);
    EXPECT_EQ(normalised(found), bruteForce(boxes, 0.01f)) << "call " << call;
    for (size_t i = 0; i < 400; ++i) {
      Vec3 d{drift(rng), 0, drift(rng)};
      boxes[i] = {boxes[i].min + d, boxes[i].max + d};
    }
  }
}

TEST(BroadPhaseTest, MarginCountsAndFewerThanTwoBoxesGiveNothing) {
  BroadPhase broad;
  std::vector<std::pair<uint32_t, uint32_t>> found{{7, 8}};
  broad.findPairs({}, 0.01f, found);
  EXPECT_TRUE(found.empty());
  broad.findPairs({box({0, 0, 0}, 1)}, 0.01f, found);
  EXPECT_TRUE(found.empty());
  // Gaps of 0.005 and 0.02 along x: only the first is within the margin.
  std::vector<Aabb> boxes{box({0, 0, 0}, 1), box({2.005f, 0, 0}, 1), box({-2.02f, 0, 0}, 1)};
  broad.findPairs(boxes, 0.01f, found);
  EXPECT_EQ(normalised(found), (Pairs{{0, 1}}));
}

}  // namespace
