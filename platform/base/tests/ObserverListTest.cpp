/*
 * Pins down what observers may rely on while they are being notified: changing the list from
 * inside a call, adding without waiting, parallel notifications, and removal that waits for a
 * running call. Each test puts its behaviour into `onNotify` and starts it through `NotifyAll`.
 * Latches show that a call has begun, so the threads meet at known points.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <string>

#include "platform/base/include/ObserverList.h"
#include "tests/support/WaitFor.h"

namespace platform {
namespace {

struct Observer {
  std::function<void(Observer&)> onNotify = [](Observer&) {};
  // Atomic because notifications may run on several threads; it is raised before `onNotify`, so a
  // call under way already counts.
  std::atomic<int> calls = 0;
};

void NotifyAll(ObserverList<Observer>& list) {
  list.ForEach([](Observer& observer) {
    ++observer.calls;
    observer.onNotify(observer);
  });
}

TEST(ObserverList, AnObserverMayRemoveItselfAndAddOthersFromItsCall) {
  ObserverList<Observer> list;
  Observer added;
  Observer removed;
  Observer self;
  self.onNotify = [&](Observer& me) {
    EXPECT_EQ(list.Remove(&me), 1U);
    EXPECT_EQ(list.Remove(&removed), 1U);
    list.Add(&added);
  };
  list.Add(&self);
  list.Add(&removed);

  NotifyAll(list);
  // Only `self` has been called: it took `removed` out before its turn, and `added` waits for the
  // second round, which brings the sum to 2.
  EXPECT_EQ(self.calls + removed.calls + added.calls, 1) << "removed ones and new ones wait";
  NotifyAll(list);
  EXPECT_EQ(self.calls + removed.calls + added.calls, 2);
  EXPECT_EQ(added.calls, 1);

  // Replacing the list from a call leaves the new observer for the next notification.
  added.onNotify = [&](Observer& me) { EXPECT_EQ(list.Replace(&self), std::vector{&me}); };
  // The first callback expects to find `removed` in the list, which no longer holds, so it is
  // replaced before `self` is called again.
  self.onNotify = [](Observer&) {};
  NotifyAll(list);
  NotifyAll(list);
  EXPECT_EQ(added.calls, 2);
  EXPECT_EQ(self.calls, 2);
}

// The caller's thread holds a lock of its own that the observer being called needs: adding another observer
// meanwhile must not wait for that call.
TEST(ObserverList, AddingWaitsForNoCall) {
  ObserverList<Observer> list;
  std::mutex callersLock;
  std::latch entered(1);
  std::atomic<bool> tookLock = false;
  Observer observer;
  observer.onNotify = [&](Observer&) {
    entered.count_down();
    tookLock = support::WaitFor([&] { return callersLock.try_lock(); });
    if (tookLock) callersLock.unlock();
  };
  list.Add(&observer);

  Observer other;
  std::future<void> notified;
  {
    const std::scoped_lock lock(callersLock);
    notified = std::async(std::launch::async, [&] { NotifyAll(list); });
    entered.wait();
    // The running call cannot finish until this block frees the lock. If adding waited for that
    // call, each would wait for the other and `tookLock` would end false.
    list.Add(&other);
  }
  notified.get();
  EXPECT_TRUE(tookLock);
  NotifyAll(list);
  EXPECT_EQ(other.calls, 1);
}

TEST(ObserverList, NotificationsOnTwoThreadsRunSideBySide) {
  ObserverList<Observer> list;
  std::latch bothInside(2);
  std::atomic<int> metTheOther = 0;
  Observer observer;
  observer.onNotify = [&](Observer&) {
    bothInside.count_down();
    // Run one after the other, the first call would never see the latch reach zero and only the
    // second would count, giving 1 instead of 2.
    metTheOther += support::WaitFor([&] { return bothInside.try_wait(); }) ? 1 : 0;
  };
  list.Add(&observer);
  auto first = std::async(std::launch::async, [&] { NotifyAll(list); });
  auto second = std::async(std::launch::async, [&] { NotifyAll(list); });
  first.get();
  second.get();
  EXPECT_EQ(metTheOther, 2);
}

TEST(ObserverList, RemovalFromAnotherThreadWaitsForTheCallUnderWay) {
  for (const bool clear : {false, true}) {
    ObserverList<Observer> list;
    std::latch entered(1);
    std::atomic<bool> release = false;
    std::atomic<bool> finished = false;
    Observer observer;
    observer.onNotify = [&](Observer&) {
      entered.count_down();
      EXPECT_TRUE(support::WaitFor([&] { return release.load(); }));
      finished = true;
    };
    list.Add(&observer);
    auto notified = std::async(std::launch::async, [&] { NotifyAll(list); });
    entered.wait();

    auto removed = std::async(std::launch::async, [&] {
      if (clear) {
        list.Clear();
      } else {
        list.Remove(&observer);
      }
      // Read right after the removal returns, so true means that the call had ended by then.
      return finished.load();
    });
    // The observer is held until `release` is set, so the removal must still be waiting after 50
    // ms.
    EXPECT_EQ(removed.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout) << clear;
    release = true;
    EXPECT_TRUE(removed.get()) << "returned while the call was under way";
    NotifyAll(list);
    EXPECT_EQ(observer.calls, 1);
  }
}

}  // namespace
}  // namespace platform
