/*
 * Checks a first-in, first-out queue that several threads may fill at once and that drops its
 * oldest item when full. It holds one item more than its limit.
 */
#include "analytics/core/LimitQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using orvex::LimitQueue;

TEST(LimitQueue, LimitOfHundredHoldsHundredAndOneThenDropsOldest) {
  LimitQueue<int> q(100);
  for (int i = 0; i < 101; ++i) q.Enqueue(i);
  EXPECT_EQ(q.Count(), 101u);
  EXPECT_EQ(q.ToListInstance().front(), 0);

  // The 102nd item pushes out 0, so the queue now runs from 1 to 101.
  q.Enqueue(101);
  const auto items = q.ToListInstance();
  ASSERT_EQ(items.size(), 101u);
  EXPECT_EQ(items.front(), 1);
  EXPECT_EQ(items.back(), 101);
}

TEST(LimitQueue, DequeueInOrderThenEmpty) {
  LimitQueue<std::string> q(2);
  q.Enqueue("a");
  q.Enqueue("b");
  EXPECT_EQ(q.Dequeue(), "a");
  EXPECT_EQ(q.Dequeue(), "b");
  EXPECT_FALSE(q.Dequeue().has_value());
  EXPECT_TRUE(q.IsEmpty());
}

TEST(LimitQueue, ConcurrentProducersNeverPassTheBound) {
  LimitQueue<int> q(10);
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t)
    producers.emplace_back([&q, t] {
      for (int i = 0; i < 2000; ++i) {
        q.Enqueue(t * 10000 + i);
        // Checked while other producers are adding, so the bound of 10 + 1 must hold during the
        // inserts too.
        EXPECT_LE(q.Count(), 11u);
      }
    });
  for (auto& p : producers) p.join();
  EXPECT_EQ(q.Count(), 11u);
}
