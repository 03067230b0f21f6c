/*
 * Runs the main queue and its timers on libuv's default loop, which turns only inside
 * `RunLoopUntil`. Posted tasks and timer callbacks therefore run on the test's own thread, between
 * two looks at the condition. `Attach` lasts for the rest of the process, so a test that speaks of
 * the time before it needs a process in which it has not yet been called.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/base/include/ThreadName.h"
#include "platform/main-queue/include/MainQueue.h"
#include "tests/support/WaitFor.h"

namespace platform::main_queue {
namespace {

using namespace std::chrono_literals;
using support::RunLoopUntil;

TEST(MainQueue, RunsTasksInOrderOnTheMainThreadEvenThosePostedBeforeAttach) {
  std::vector<int> order;
  const auto postFromAnotherThread = [&order](int number) {
    // The temporary thread is joined at the end of this statement, so the task is queued before
    // the helper returns, which fixes the order 1, 2.
    std::jthread([&] {
      EXPECT_FALSE(IsMainThread());
      // A task on the wrong thread adds -1, so one comparison checks both order and thread.
      Post([&order, number] { order.push_back(IsMainThread() ? number : -1); });
    });
  };
  postFromAnotherThread(1);
  Attach();
  postFromAnotherThread(2);
  // `Attach` has only signalled the loop; nothing runs until it turns.
  EXPECT_TRUE(order.empty());

  ASSERT_TRUE(RunLoopUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector{1, 2}));
}

TEST(MainQueueTimer, OnlyTheLatestScheduleFires) {
  int replaced = 0;
  int fired = 0;
  Timer stopped;
  stopped.StartOnce(0ms, [&] { ++replaced; });
  stopped.Stop();
  Timer timer;
  timer.StartRepeating(1ms, [&] { ++replaced; });
  // Replaces the period as well as the task, so the timer goes idle after one shot and the wait
  // below can end.
  timer.StartOnce(5ms, [&] { ++fired; });

  ASSERT_TRUE(RunLoopUntil([&] { return !timer.IsRunning(); }));
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(replaced, 0);
}

TEST(MainQueueTimer, RepeatsUntilItsOwnTaskDestroysIt) {
  int fired = 0;
  auto timer = std::make_unique<Timer>();
  timer->StartRepeating(1ms, [&] {
    // This destroys the stored task while it runs; what runs is the copy that `Fire` made.
    if (++fired == 3) timer.reset();
  });
  ASSERT_TRUE(RunLoopUntil([&] { return timer == nullptr; }));

  // Turns the loop for 5 ms more, in which a surviving 1 ms timer would raise the count above 3.
  Timer later;
  later.StartOnce(5ms, [] {});
  ASSERT_TRUE(RunLoopUntil([&] { return !later.IsRunning(); }));
  EXPECT_EQ(fired, 3);
}

int CountedOnTheJavaScriptThread(int& calls) {
  RequireMainThread();
  return ++calls;
}

int CallOnAnotherThread(int& calls) {
  int result = 0;
  std::jthread([&] {
    SetThreadName("intruder");
    result = CountedOnTheJavaScriptThread(calls);
  }).join();
  return result;
}

TEST(MainQueueRequireMainThread, LetsEveryThreadPassBeforeAttachAndThenOnlyTheMainThread) {
  int calls = 0;
  EXPECT_EQ(CallOnAnotherThread(calls), 1);
  EXPECT_EQ(CountedOnTheJavaScriptThread(calls), 2);
  Attach();
  EXPECT_EQ(CountedOnTheJavaScriptThread(calls), 3);
  if (!kChecksMainThread) {
    EXPECT_EQ(CallOnAnotherThread(calls), 4);
  }
}

TEST(MainQueueRequireMainThreadDeathTest, AbortsNamingTheFunctionAndTheThread) {
  if (!kChecksMainThread) GTEST_SKIP() << "an optimised build does not check";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Attach();
  int calls = 0;
  EXPECT_DEATH(
      CallOnAnotherThread(calls),
      "CountedOnTheJavaScriptThread.* is for the JavaScript thread only, but thread [0-9]+ \"intruder\"");
  // The death test ran in a child process, so `calls` is still 0 here.
  EXPECT_EQ(CountedOnTheJavaScriptThread(calls), 1);
}

}  // namespace
}  // namespace platform::main_queue
