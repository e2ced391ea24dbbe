/*
 * Checks a blocking wait that polls a condition until it holds, its tries run out or the SDK is
 * told to quit. The last two end in a ThreadException. Timing is asserted as a range, with room
 * above for slow scheduling.
 */
#include "analytics/core/OrvexFreezePreventor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "analytics/core/OrvexTesting.h"
#include "analytics/core/OrvexThreadUtils.h"
#include "analytics/core/ThreadException.h"

using orvex::OrvexFreezePreventor;
using Clock = std::chrono::steady_clock;

namespace {
double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }
}  // namespace

TEST(FreezePreventor, ReturnsWhenConditionTurnsTrueAfter500ms) {
  const auto start = Clock::now();
  OrvexFreezePreventor::Wait([&] { return Since(start) >= 0.5; }, "half a second", 10);
  EXPECT_GE(Since(start), 0.5);
  EXPECT_LT(Since(start), 0.9);
}

TEST(FreezePreventor, ThrowsAfterAbout1010msWith101Tests) {
  int tests = 0;
  const auto start = Clock::now();
  try {
    // The comma operator counts the call and then yields false, so the wait runs to its limit.
    OrvexFreezePreventor::Wait([&] { return ++tests, false; }, "Something", 10);
    FAIL() << "no exception";
  } catch (const orvex::ThreadException& e) {
    EXPECT_STREQ(e.what(), "Something not responding");
  }
  // 101 tests over at least one second puts them about 10 ms apart.
  EXPECT_EQ(tests, 101);
  EXPECT_GE(Since(start), 1.0);
  EXPECT_LT(Since(start), 1.6);
}

TEST(FreezePreventor, QuitEndsTheWaitAtOnce) {
  // The delay lets the wait begin before quit is signalled.
  std::thread quitter([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    orvex::OrvexThreadUtils::SignalQuit();
  });
  const auto start = Clock::now();
  EXPECT_THROW(OrvexFreezePreventor::Wait([] { return false; }, "x", 10), orvex::ThreadException);
  EXPECT_LT(Since(start), 0.5);
  quitter.join();
  orvex::testing::ResetForTests();
}
