/*
 * Checks that the factory gives and accepts null, and that a bus passed to it is destroyed and
 * freed exactly once.
 */
#include <gtest/gtest.h>

#include "libs/eventbus-win/src/EventBus.h"

namespace HALVORAN_EVENTBUS {
namespace {

struct CountedBus final : IHalvoranEventBus {
  static inline int destroyed = 0;
  static inline int freed = 0;

  ~CountedBus() override { ++destroyed; }

  static void* operator new(size_t size) { return ::operator new(size); }
  // The virtual destructor makes a delete through the base pointer end up here, which is what
  // `freed` proves.
  static void operator delete(void* memory) {
    ++freed;
    ::operator delete(memory);
  }
};

TEST(EventBus, MakesNoObjectAndAcceptsNone) {
  EXPECT_EQ(CreateHalvoranEventBus(), nullptr);
  DestroyHalvoranEventBus(nullptr);
}

TEST(EventBus, DestroysAndFreesAnObjectOnceAsItsOwnClassDoes) {
  DestroyHalvoranEventBus(new CountedBus);
  EXPECT_EQ(CountedBus::destroyed, 1);
  EXPECT_EQ(CountedBus::freed, 1);
}

}  // namespace
}  // namespace HALVORAN_EVENTBUS
