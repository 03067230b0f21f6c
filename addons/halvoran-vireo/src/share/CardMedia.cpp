#include "addons/halvoran-vireo/src/share/CardMedia.h"

#include <algorithm>

namespace HALVORAN_VIREO {
namespace {

constexpr long kRingBlocks = 128;

}  // namespace

kit::VireoScreenFrameData DescribeCardFrame(const void* i420, int width, int height, uint64_t timestampMs) {
  const int chromaWidth = (width + 1) / 2;
  const int chromaHeight = (height + 1) / 2;
  const auto* y = static_cast<const uint8_t*>(i420);
  const uint8_t* u = y + ptrdiff_t{width} * height;
  const uint8_t* v = u + ptrdiff_t{chromaWidth} * chromaHeight;
  return {.timestampMs = timestampMs,
          .width = width / 2 * 2,
          .height = height / 2 * 2,
          .yStride = width,
          .uStride = chromaWidth,
          .vStride = chromaWidth,
          .yBuffer = y,
          .uBuffer = u,
          .vBuffer = v};
}

bool CardAudioRing::Init(uint32_t samplesPerSec, uint32_t bitsPerSample, uint32_t channels) {
  m_frameBytes = size_t{bitsPerSample} / 8 * channels;
  m_block.resize(samplesPerSec / 100 * m_frameBytes);
  return m_ring.Init(static_cast<long>(m_block.size()), kRingBlocks);
}

size_t CardAudioRing::Read(void* buffer, size_t frames) {
  const size_t wanted = frames * m_frameBytes;
  size_t filled = 0;
  while (filled < wanted) {
    if (m_unreadBytes == 0) {
      if (m_ring.Read(m_block.data(), 1) == 0) break;
      m_unreadBytes = m_block.size();
    }
    const size_t count = std::min(m_unreadBytes, wanted - filled);
    std::copy_n(m_block.data() + m_block.size() - m_unreadBytes, count,
                static_cast<std::byte*>(buffer) + filled);
    m_unreadBytes -= count;
    filled += count;
  }
  return filled == 0 ? 0 : filled / m_frameBytes;
}

}  // namespace HALVORAN_VIREO
