#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include "libs/halvoran-device/src/SharedCallback.h"
#include "tests/support/WaitFor.h"

namespace HALVORAN_DEVICE {
namespace {

using support::WaitFor;

TEST(SharedCallback, CallsOnSeveralThreadsRunSideBySide) {
  SharedCallback<std::function<void(int)>> callback;
  std::promise<void> firstInside;
  std::promise<void> secondCalled;
  callback.set([&](int which) {
    if (which == 1) {
      firstInside.set_value();
      // A lock held through the call would keep the second call out, and this would wait in vain.
      EXPECT_EQ(secondCalled.get_future().wait_for(support::kPatience), std::future_status::ready);
    } else {
      secondCalled.set_value();
    }
  });
  std::jthread first([&] { callback.call(1); });
  firstInside.get_future().wait();
  std::jthread second([&] { callback.call(2); });
}

TEST(SharedCallback, ASetWaitsForTheCallsOfTheFunctionItReplaces) {
  SharedCallback<std::function<void()>> callback;
  std::atomic<bool> started = false;
  std::atomic<bool> replaced = false;
  std::atomic<bool> oldCallEnded = false;
  callback.set([&] {
    if (started.exchange(true)) return;  // the calls from within, until the new function is in place
    // Sees the new function from within the old one's call, so the set has replaced it and is waiting.
    EXPECT_TRUE(WaitFor([&] {
      callback.call();
      return replaced.load();
    }));
    oldCallEnded = true;
  });
  std::jthread caller([&] { callback.call(); });
  ASSERT_TRUE(WaitFor([&] { return started.load(); }));

  callback.set([&] { replaced = true; });
  EXPECT_TRUE(oldCallEnded);
}

TEST(SharedCallback, AFunctionMayReplaceItselfAndEndsItsOwnCall) {
  SharedCallback<std::function<int()>> callback;
  const auto otherwise = [] { return 0; };
  callback.set([&] {
    callback.set([] { return 2; });
    return 1;
  });
  EXPECT_EQ(callback.callOr(otherwise), 1);
  EXPECT_EQ(callback.callOr(otherwise), 2);
  callback.set({});
  EXPECT_EQ(callback.callOr(otherwise), 0);
}

}  // namespace
}  // namespace HALVORAN_DEVICE
