#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "libs/halvoran-common/src/DispatchQueue.h"
#include "platform/main-queue/include/MainQueue.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_COMMON {
namespace {

TEST(GCD, RunsInPlaceOnTheMainThreadAndWaitsElsewhereOnlyWhenAsked) {
  platform::main_queue::Attach();
  int runs = 0;
  const auto block = [&] { runs += platform::main_queue::IsMainThread() ? 1 : 100; };
  GCD::DispatchTaskToMainThread(nullptr, true);
  GCD::DispatchTaskToMainThread(block, false);
  EXPECT_EQ(runs, 1);

  std::jthread([&] { GCD::DispatchTaskToMainThread(block, false); }).join();
  EXPECT_EQ(runs, 1);

  std::atomic<int> runsAfterWaiting = 0;
  const std::jthread waiter([&] {
    GCD::DispatchTaskToMainThread(block, true);
    runsAfterWaiting = runs;
  });
  ASSERT_TRUE(support::RunLoopUntil([&] { return runsAfterWaiting != 0; }));
  EXPECT_EQ(runsAfterWaiting, 3);
}

}  // namespace
}  // namespace HALVORAN_COMMON
