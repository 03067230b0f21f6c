/*
 * Checks how a frame lies in a buffer and which frame a reader takes or refuses. The fixture plays
 * both processes in plain memory: it writes into one of three buffers with CopyVideoFrame,
 * overwrites header words to imitate a lying or busy writer, and reads back through ReadFrame. The
 * tests compare the region and the output byte for byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <utility>
#include <vector>

#include "libs/halvoran-crypto/src/FrameCrypto.h"
#include "libs/halvoran-shm/src/SharedFrame.h"

namespace HALVORAN_SHM::frameHelpers {
namespace {

using Bytes = std::vector<uint8_t>;
using Words = std::array<uint32_t, 10>;

/// Padded rows and an odd height: planes of 100, 32 and 35 bytes.
constexpr FrameFormat kFormat{
    .width = 18, .height = 5, .type = 3, .rotation = 90, .yStride = 20, .uStride = 13, .vStride = 14};
// Chroma sizes are halved last: 13 * 5 / 2 gives 32, while two whole rows would give 26. The sum,
// 207, is odd, so the second buffer's header lies unaligned.
constexpr size_t kFrameSize = 40 + 100 + 32 + 35;

class SharedFrameTest : public testing::Test {
 protected:
  // The bytes run from 1 to 167 without repeats, so neither a shifted plane nor leftover 0xEE
  // filler can pass for a copy.
  SharedFrameTest() { std::iota(m_planes.begin(), m_planes.end(), uint8_t{1}); }

  void Write(size_t buffer, uint32_t frameId, bool encrypt = false) {
    CopyVideoFrame(std::span(m_region).subspan(buffer * kFrameSize, kFrameSize), frameId,
                   {kFormat, &m_planes[0], &m_planes[100], &m_planes[132]}, encrypt);
  }

  void Poke(size_t offset, uint32_t word) { std::memcpy(&m_region[offset], &word, sizeof word); }
  ReadResult Read() { return ReadFrame(m_region, kFrameSize, m_out); }

  static Words HeaderOf(const Bytes& buffer) {
    Words words;
    std::memcpy(words.data(), buffer.data(), sizeof words);
    return words;
  }

  static Bytes PlanesOf(const Bytes& buffer) { return {buffer.begin() + 40, buffer.begin() + kFrameSize}; }

  Bytes m_planes = Bytes(kFrameSize - 40);
  Bytes m_region = Bytes(3 * kFrameSize);
  Bytes m_out = Bytes(kFrameSize, 0xEE);
};

TEST_F(SharedFrameTest, LaysOutHeaderAndPlanes) {
  EXPECT_EQ(FrameSize(kFormat), kFrameSize);
  Write(0, 41);
  EXPECT_EQ(HeaderOf(m_region), (Words{41, 2, 0, 18, 5, 3, 90, 20, 13, 14}));
  EXPECT_EQ(PlanesOf(m_region), m_planes);

  ASSERT_EQ(Read().status, ReadStatus::kCopied);
  EXPECT_EQ(m_out, Bytes(m_region.begin(), m_region.begin() + kFrameSize));
}

TEST_F(SharedFrameTest, ScramblesEachPlaneByItself) {
  Write(0, 0, true);
  Bytes expected = m_planes;
  // A new FrameCrypto for each plane must match the one that the writer shares, so nothing may
  // carry over between planes.
  for (const auto& [start, size] : {std::pair{0, 100}, {100, 32}, {132, 35}}) {
    HALVORAN_CRYPTO::FrameCrypto().CopyPlane(&m_planes[start], size, &expected[start]);
  }
  EXPECT_NE(expected, m_planes);
  EXPECT_EQ(PlanesOf(m_region), expected);

  ASSERT_EQ(Read().status, ReadStatus::kCopied);
  EXPECT_EQ(HeaderOf(m_out)[2], 1u);
  EXPECT_EQ(PlanesOf(m_out), m_planes);
}

TEST_F(SharedFrameTest, TakesTheNewestCompleteFrameEvenWhereIdsWrap) {
  EXPECT_EQ(Read().status, ReadStatus::kIncomplete);
  EXPECT_EQ(PlanesOf(m_out), Bytes(m_planes.size(), 0xEE));

  for (uint32_t i = 0; i < 7; ++i) {
    const uint32_t frameId = UINT32_MAX - 3 + i;
    Write(i % 3, frameId);
    EXPECT_EQ(Read().header.frameId, frameId);
  }
  // The ids ran from UINT32_MAX - 3 through zero to 2, which lies in buffer 0. Marking that buffer
  // busy leaves 1, in buffer 2, as the newest.
  Poke(4, kBeingWritten);
  const ReadResult result = Read();
  EXPECT_EQ(result.status, ReadStatus::kCopied);
  EXPECT_EQ(result.header.frameId, 1u);
}

TEST_F(SharedFrameTest, RefusesALyingHeaderAndLeavesTheOutputAlone) {
  // With room for 621 bytes the output is not the limit: six rows need 241 bytes, which only the
  // 207-byte buffer cannot hold.
  m_out.resize(m_region.size());
  const Bytes before = m_out;
  const struct {
    const char* lie;
    std::vector<std::pair<size_t, uint32_t>> words;  ///< At their offsets.
  } cases[] = {
      {"wider than its rows", {{12, 21}}},
      {"reaches into the next buffer", {{16, 6}}},
      {"sizes that wrap to zero in 32 bits", {{16, 0x8000'0000}}},
      {"a huge stride", {{28, UINT32_MAX}}},
      {"no chroma", {{32, 0}}},
      {"no width, and rows without bytes", {{12, 0}, {16, UINT32_MAX}, {28, 0}, {32, 0}, {36, 0}}},
      {"no height", {{16, 0}}},
      {"no chroma for a single column", {{12, 1}, {28, 1}, {32, 0}}},
  };
  for (const auto& [lie, words] : cases) {
    // Writing the frame again undoes the lies of the case before.
    Write(0, 0);
    for (const auto& [offset, value] : words) Poke(offset, value);
    EXPECT_EQ(Read().status, ReadStatus::kDoesNotFit) << lie;
    EXPECT_EQ(m_out, before) << lie;
  }
}

}  // namespace
}  // namespace HALVORAN_SHM::frameHelpers
