#include <gtest/gtest.h>

#include <atomic>

#include "libs/halvoran-common/src/ThreadTimer.h"
#include "platform/base/include/Clock.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_COMMON {
namespace {

using support::WaitFor;

void Count(void* counter) { ++*static_cast<std::atomic<int>*>(counter); }

TEST(ThreadTimer, TakesTimersOnlyWhileItRunsAndNeverReusesAnId) {
  std::string hooks;
  std::atomic<int> old = 0;
  std::atomic<int> fresh = 0;
  ThreadTimer timer;
  EXPECT_EQ(timer.startTimer(0, 1, Count, &old), -1);
  timer.startThread(
      1, [&] { hooks += "start "; }, [&] { hooks += "stop"; });
  timer.startThread(1, [&] { hooks += "second "; });
  EXPECT_EQ(timer.startTimer(-1, 1, Count, &old), -1);
  EXPECT_EQ(timer.startTimer(0, 0, Count, &old), -1);
  EXPECT_EQ(timer.startTimer(0, 1, nullptr), -1);
  EXPECT_EQ(timer.startTimer(0, 1, Count, &old), 0);
  ASSERT_TRUE(WaitFor([&] { return old >= 3; }));

  timer.stopThread();
  EXPECT_EQ(hooks, "start stop");
  EXPECT_EQ(timer.startTimer(0, 1, Count, &old), -1);
  old = 0;
  timer.startThread(1);
  EXPECT_EQ(timer.startTimer(0, 1, Count, &fresh), 1);
  ASSERT_TRUE(WaitFor([&] { return fresh >= 3; }));
  EXPECT_EQ(old, 0);
}

TEST(ThreadTimer, FiresAfterItsFirstDelayOrElseAfterOnePeriod) {
  std::atomic<int> delayed = 0;
  std::atomic<int> periodic = 0;
  ThreadTimer timer;
  timer.startThread(1);
  const int64_t start = platform::MonotonicMs();
  timer.startTimer(0, 3'600'000, Count, &periodic);
  timer.startTimer(50, 3'600'000, Count, &delayed);
  ASSERT_TRUE(WaitFor([&] { return delayed == 1; }));
  EXPECT_GE(platform::MonotonicMs() - start, 50);
  EXPECT_EQ(periodic, 0);
}

TEST(ThreadTimer, StoppingATimerWaitsForItsCallbackWhichMayStartAnother) {
  std::atomic<bool> inside = false;
  std::atomic<bool> stopping = false;
  std::atomic<int> calls = 0;
  std::atomic<int> started = 0;
  ThreadTimer timer;
  timer.startThread(1);
  const int id = timer.startTimer(0, 1, [&](void*) {
    inside = true;
    EXPECT_TRUE(WaitFor([&] { return stopping.load(); }));
    timer.startTimer(0, 1, Count, &started);
    ++calls;
    inside = false;
  });

  ASSERT_TRUE(WaitFor([&] { return inside.load(); }));
  stopping = true;
  timer.stopTimer(id);
  EXPECT_FALSE(inside);
  const int callsAtStop = calls;
  ASSERT_TRUE(WaitFor([&] { return started >= 3; }));
  EXPECT_EQ(calls, callsAtStop);
}

TEST(ThreadTimer, ACallbackCanStopATimerThatIsDueInTheSameTick) {
  std::atomic<int> victim = 0;
  std::atomic<int> ticks = 0;
  ThreadTimer timer;
  timer.startThread(20, [&] {
    timer.startTimer(0, 1, [&](void*) {
      timer.stopTimer(1);
      ++ticks;
    });
    timer.startTimer(0, 1, Count, &victim);
  });
  ASSERT_TRUE(WaitFor([&] { return ticks >= 2; }));
  EXPECT_EQ(victim, 0);
}

}  // namespace
}  // namespace HALVORAN_COMMON
