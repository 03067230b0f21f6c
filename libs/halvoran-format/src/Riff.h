// The parts of a WAV file, laid out so that they are read and written as they are.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "libs/halvoran-format/src/WavFormat.h"

namespace HALVORAN_FORMAT {

static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(WavChunkFormat) == 24);

inline constexpr uint16_t kPcmFormat = 1;
inline constexpr uint16_t kFloatFormat = 3;
/// The real format follows in the longer body of the "fmt " chunk.
inline constexpr uint16_t kExtensibleFormat = 0xFFFE;

struct ChunkHeader {
  char id[4];
  uint32_t size;  ///< Of the body, without the pad byte that follows an odd one.
};

struct RiffHeader {
  ChunkHeader chunk;
  char form[4];
};

inline constexpr uint32_t kFormatBodySize = sizeof(WavChunkFormat) - sizeof(ChunkHeader);

inline bool IsTag(const char (&field)[4], std::string_view tag) { return std::string_view(field, 4) == tag; }

/// The 16-bit sample for the float at `bytes`: clamped, and truncated toward zero. Not a number is silence.
inline int16_t FloatToInt16(const uint8_t* bytes) {
  float sample = 0;
  std::memcpy(&sample, bytes, sizeof sample);
  return static_cast<int16_t>(std::isnan(sample) ? 0 : std::clamp(sample, -1.0F, 1.0F) * 32767);
}

}  // namespace HALVORAN_FORMAT
