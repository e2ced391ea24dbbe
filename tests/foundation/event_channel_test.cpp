/*
 * Publishes typed events to handlers and checks who is called. A handler gets the event by
 * reference, so it can write an answer back to the publisher, and it stays registered as long as
 * the Subscription returned to it lives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/EventChannel.h"

namespace {
struct Ping {
  int n;
};
struct Ask {
  int answer = 0;
};
}  // namespace

TEST(EventChannel, HandlersOfTheTypeRunInOrderAndStopWithTheirSubscription) {
  EventChannel ch;
  std::vector<std::string> calls;
  auto a = ch.subscribe<Ping>([&](Ping& p) { calls.push_back("a" + std::to_string(p.n)); });
  auto other = ch.subscribe<Ask>([&](Ask&) { calls.push_back("ask"); });
  {
    auto b = ch.subscribe<Ping>([&](Ping& p) { calls.push_back("b" + std::to_string(p.n)); });
    ch.publish(Ping{1});
  }
  ch.publish(Ping{2});
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
  EXPECT_EQ(ch.subscribers<Ping>(), 1u);
}

TEST(EventChannel, AHandlerFillsInARequestAndMayUnsubscribeAnotherDuringThePublish) {
  EventChannel ch;
  // Declared before the first handler, which captures it by reference, and filled afterwards, so
  // its handler is second in line when the first one resets it.
  EventChannel::Subscription second;
  int secondCalls = 0;
  auto first = ch.subscribe<Ask>([&](Ask& a) {
    a.answer = 42;
    second.reset();  // removed while the publish runs: it is skipped
  });
  second = ch.subscribe<Ask>([&](Ask&) { ++secondCalls; });
  Ask ask;
  ch.publish(ask);
  EXPECT_EQ(ask.answer, 42);
  EXPECT_EQ(secondCalls, 0);
}

TEST(EventChannel, ASubscriptionMayOutliveItsChannel) {
  // Held by pointer so that the channel can be destroyed before the subscription.
  auto ch = std::make_unique<EventChannel>();
  EventChannel::Subscription s = ch->subscribe<Ping>([](Ping&) {});
  ch.reset();
  s.reset();  // nothing left to remove from, and no fault
  SUCCEED();
}
