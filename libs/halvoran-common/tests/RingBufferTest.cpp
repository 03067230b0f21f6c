#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <thread>

#include "libs/halvoran-common/src/RingBuffer.h"

// A storage that cannot be had is refused here, as it is in a shipped build.
extern "C" [[gnu::visibility("default")]] const char* __asan_default_options() {
  return "allocator_may_return_null=1";
}
extern "C" [[gnu::visibility("default")]] const char* __tsan_default_options() {
  return "allocator_may_return_null=1";
}

namespace HALVORAN_COMMON {
namespace {

TEST(RingBuffer, StaysUnusableAfterARefusedInit) {
  RingBuffer ring;
  for (const auto& [size, count] : {std::pair{2L, 100000L}, {0, 128}, {2, 0}, {2, -8}, {2, (1L << 32) + 8}}) {
    EXPECT_FALSE(ring.Init(size, count)) << size << " x " << count;
  }
  int16_t sample = 0;
  EXPECT_EQ(ring.Write(&sample, 1), 0);
  EXPECT_EQ(ring.Read(&sample, 1), 0);
  EXPECT_EQ(ring.GetElementSizeBytes() + ring.GetElementCount() + ring.GetWriteAvailable(), 0);
}

TEST(RingBuffer, StaysUnusableWhenItsStorageCannotBeHad) {
  RingBuffer ring;
  EXPECT_FALSE(ring.Init(1L << 30, 1L << 29));
  EXPECT_EQ(ring.GetElementSizeBytes() + ring.GetElementCount() + ring.GetWriteAvailable(), 0);
  int16_t sample = 0;
  EXPECT_EQ(ring.Write(&sample, 1), 0);
}

TEST(RingBuffer, MovesAllOrNothingAcrossTheWrap) {
  RingBuffer ring;
  ASSERT_TRUE(ring.Init(sizeof(int), 8));
  std::array<int, 11> in{};
  std::iota(in.begin(), in.end(), 0);
  std::array<int, 11> out{};

  EXPECT_EQ(ring.Write(in.data(), 8), 8);
  EXPECT_EQ(ring.Write(in.data(), 1), 0);
  EXPECT_EQ(ring.Read(out.data(), 3), 3);
  EXPECT_EQ(ring.Read(&out[3], 6), 0);
  EXPECT_EQ(ring.GetReadAvailable(), 5);
  EXPECT_EQ(ring.Write(&in[8], 3), 3);
  EXPECT_EQ(ring.Read(&out[3], 8), 8);
  EXPECT_EQ(out, in);
}

TEST(RingCore, CarriesASequenceBetweenTwoThreadsWithoutALock) {
  constexpr int kCount = 20000;
  std::array<std::byte, 256 * sizeof(int)> storage{};
  RingCore ring;
  ASSERT_EQ(RingCore_InitializeRingBuffer(ring, sizeof(int), 256, storage.data()), 0);
  std::vector<int> in(kCount);
  std::iota(in.begin(), in.end(), 0);
  std::vector<int> out(kCount);

  const std::jthread writer([&] {
    for (int done = 0; done < kCount; std::this_thread::yield()) {
      done += RingCore_WriteRingBuffer(ring, &in[done], std::min(97, kCount - done));
    }
  });
  for (int done = 0; done < kCount; std::this_thread::yield()) {
    done += RingCore_ReadRingBuffer(ring, &out[done], 61);
  }
  EXPECT_EQ(out, in);
}

}  // namespace
}  // namespace HALVORAN_COMMON
