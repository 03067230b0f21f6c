/*
 * Tests that tasks run in batches on the thread that calls RunTask, and that a synchronous caller
 * waits until its task has run or is cancelled.
 */
#include <gtest/gtest.h>

#include <future>

#include "libs/halvoran-screencapture/src/TaskQueue.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_SCREENCAPTURE {
namespace {

TEST(TaskQueue, RunsBatchesInOrderAndRefusesTasksWhileDisabled) {
  TaskQueue queue;
  std::string trace;
  queue.AddAsyncTaskToMainThread([&] {
    trace += 'a';
    queue.AddAsyncTaskToMainThread([&] { trace += 'c'; });
  });
  queue.AddAsyncTaskToMainThread([&] { trace += 'b'; });
  // 'c' is added while this batch runs, so it waits for the next call.
  queue.RunTask();
  EXPECT_EQ(trace, "ab");

  queue.DisableAddTask();
  EXPECT_FALSE(queue.AddAsyncTaskToMainThread([&] { trace += '!'; }));
  EXPECT_FALSE(queue.AddSyncTaskToMainThread([&] { trace += '!'; }));
  queue.EnableAddTask();
  // 'c' was accepted before the disabling and must survive it.
  queue.RunTask();
  EXPECT_EQ(trace, "abc");
}

TEST(TaskQueue, HoldsASynchronousCallerUntilItsTaskHasRunOrIsCancelled) {
  for (const bool cancel : {false, true}) {
    TaskQueue queue;
    auto caller = std::async(std::launch::async, [&] {
      std::thread::id runner;
      EXPECT_TRUE(queue.AddSyncTaskToMainThread([&] { runner = std::this_thread::get_id(); }));
      return runner;
    });
    // The caller may not have queued its task yet, so the call repeats until the future is ready.
    ASSERT_TRUE(support::WaitFor([&] {
      cancel ? queue.CancelAllTask() : queue.RunTask();
      return caller.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }));
    // A cancelled task never ran, so runner keeps its default id.
    EXPECT_EQ(caller.get(), cancel ? std::thread::id() : std::this_thread::get_id());
  }
}

}  // namespace
}  // namespace HALVORAN_SCREENCAPTURE
