// A capture card's picture and sound, apart from any device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "addons/halvoran-vireo/src/engine/Kit.h"
#include "libs/halvoran-common/src/RingBuffer.h"

namespace HALVORAN_VIREO {

/// Describes, in place, a picture as the camera engine delivers it: three planes without padding, the last
/// two of half the size, rounded up. An odd last column or row is left out.
kit::VireoScreenFrameData DescribeCardFrame(const void* i420, int width, int height, uint64_t timestampMs);

/// Carries a card's sound, in blocks of 10 ms, from the recording thread to the playout thread.
class CardAudioRing {
 public:
  /// False for a format without samples. Call it once, before either thread.
  bool Init(uint32_t samplesPerSec, uint32_t bitsPerSample, uint32_t channels);

  /// A full ring drops the block.
  void Write(const void* block) { m_ring.Write(block, 1); }

  /// Moves at most `frames` frames into `buffer` and answers how many. What a request leaves of a block
  /// begins the next one.
  size_t Read(void* buffer, size_t frames);

 private:
  HALVORAN_COMMON::RingBuffer m_ring;
  size_t m_frameBytes = 0;

  // The playout thread's.
  std::vector<std::byte> m_block;
  size_t m_unreadBytes = 0;  ///< At the end of `m_block`.
};

}  // namespace HALVORAN_VIREO
