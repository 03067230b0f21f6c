#pragma once

#include <vector>

#include "libs/halvoran-format/src/WavFormat.h"

namespace HALVORAN_FORMAT {

/// Stores blocks of samples in a new WAV file, whose header is completed when it is closed.
class WavFormatWriter : public WavForamt {
 public:
  ~WavFormatWriter() override;

  /// Creates the file, readable by its user alone, or empties one of the user's own and keeps its mode.
  /// Never writes through a final link. Answers 0, or -1.
  int OpenFile(const char* path, int16_t channels, int32_t sampleRate, WavSampleFormat sampleFormat,
               WavChannelFormat channelFormat);
  void CloseFile();

  /// Appends `frames` frames and answers the number of samples written. Interleaved samples are
  /// already in the file's format; the other layouts hold floats from -1 to 1.
  size_t SetFrameData(const uint8_t* data, size_t frames);

 private:
  std::vector<uint8_t> Interleave(const uint8_t* data, size_t frames) const;

  WavChannelFormat m_channelFormat = WavChannelFormat::kInterleaved;
};

}  // namespace HALVORAN_FORMAT
