#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/base/include/Owned.h"

namespace HALVORAN_FORMAT {

/// The first 24 bytes of a file's "fmt " chunk.
struct WavChunkFormat {
  char chunkId[4];
  uint32_t chunkSize;
  uint16_t audioFormat;
  uint16_t channels;
  uint32_t sampleRate;
  uint32_t byteRate;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
};

/// The value is the width of a sample in bytes.
enum class WavSampleFormat : int32_t { kInt16 = 2, kFloat32 = 4 };

/// How the caller's samples are laid out.
enum class WavChannelFormat : int32_t {
  kInterleaved = 0,
  /// All frames of channel 0, then all of channel 1, and so on, in one block.
  kPlanar = 1,
  /// An array of pointers, one for each channel.
  kSeparateBuffers = 2,
};

/// What the reader and the writer share. Either is used by one thread at a time.
class WavForamt {
 public:
  virtual ~WavForamt() = default;

  /// Creates the logger "FORMAT".
  virtual void setLogPath(const std::string& logDir, const int& logVersion);

 protected:
  size_t FrameSize() const { return m_channels * static_cast<size_t>(m_sampleFormat); }

  platform::Owned<std::FILE, &std::fclose> m_file;
  int16_t m_channels = 1;
  /// The frames in the data chunk.
  uint32_t m_frames = 0;
  /// Of the samples in the file.
  WavSampleFormat m_sampleFormat = WavSampleFormat::kInt16;
};

}  // namespace HALVORAN_FORMAT
