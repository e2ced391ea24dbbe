/*
 * Checks a bounded polling wait on a fake clock that the waiting thread moves on itself, so
 * elapsed times and test counts come out exact. One case lets the condition turn true, one never
 * does, and one quits from a second thread. That thread joins the clock as a participant, so time
 * waits for it too.
 */
#include "analytics/core/OrvexFreezePreventor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "analytics/core/OrvexClock.h"
#include "analytics/core/OrvexFakeClock.h"
#include "analytics/core/OrvexTesting.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/ThreadException.h"

using orvex::OrvexFreezePreventor;
using namespace std::chrono_literals;

namespace {
// The waits run on this test's thread, which drives the fake clock: each 10 ms sleep moves it on.
struct VirtualTime : ::testing::Test {
  VirtualTime() { orvex::SetClock(&clock); }
  ~VirtualTime() override { orvex::SetClock(nullptr); }
  std::chrono::milliseconds elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Elapsed());
  }
  orvex::OrvexFakeClock clock;
};
using FreezePreventor = VirtualTime;
}  // namespace

TEST_F(FreezePreventor, ReturnsWhenConditionTurnsTrueAfter500ms) {
  int tests = 0;
  OrvexFreezePreventor::Wait([&] { return ++tests, elapsed() >= 500ms; }, "half a second", 10);
  EXPECT_EQ(elapsed(), 500ms);
  // The condition is tested before the first sleep: at 0, 10, ... 500 ms, which makes 51.
  EXPECT_EQ(tests, 51);
}

TEST_F(FreezePreventor, ThrowsAfterAbout1010msWith101Tests) {
  int tests = 0;
  try {
    OrvexFreezePreventor::Wait([&] { return ++tests, false; }, "Something", 10);
    FAIL() << "no exception";
  } catch (const orvex::ThreadException& e) {
    EXPECT_STREQ(e.what(), "Something not responding");
  }
  EXPECT_EQ(tests, 101);
  // Tests fall at 0 to 1000 ms, and one more sleep follows the last.
  EXPECT_EQ(elapsed(), 1010ms);
}

TEST_F(FreezePreventor, QuitEndsTheWaitAtOnce) {
  // Made before the thread starts, so the clock counts the thread from the outset.
  auto ticket = std::make_unique<orvex::OrvexFakeClock::Participant>(clock);
  std::thread quitter([&] {
    ticket->Enter();
    orvex::Clock().Sleep(100ms);
    orvex::OrvexThreadUtils::SignalQuit();
    ticket.reset();
  });
  EXPECT_THROW(OrvexFreezePreventor::Wait([] { return false; }, "x", 10), orvex::ThreadException);
  EXPECT_LE(elapsed(), 110ms);  // at the quit, not after the whole second
  quitter.join();
  // The quit signal outlives this fixture, so it is cleared here, after the join.
  orvex::testing::ResetForTests();
}
