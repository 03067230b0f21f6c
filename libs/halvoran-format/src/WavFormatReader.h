#pragma once

#include <functional>

#include "libs/halvoran-format/src/WavFormat.h"

namespace HALVORAN_FORMAT {

/// Feeds a WAV file of 16-bit integer or 32-bit float samples to a playout callback, block by block.
class WavFormatReader : public WavForamt {
 public:
  using ReadFileEndedCallback = std::function<void()>;

  ~WavFormatReader() override;

  /// Answers 0, or -1 if the file cannot be read or holds another format.
  int OpenFile(const char* path, ReadFileEndedCallback onEnded);
  void CloseFile();

  /// Fills `out` with `frames` frames of interleaved 16-bit samples, and answers how many of them came from
  /// the file; the rest are silence. The call after such a short block starts over in loop mode. Otherwise it
  /// answers 0 and calls `onEnded`, once, which may close the file.
  size_t GetNextFrameData(uint8_t* out, size_t frames);

  WavChunkFormat GetWavChunkFormat() const { return m_chunkFormat; }

  /// Takes effect at the next end of the file.
  void SetLoopMode(bool loop) { m_loop = loop; }

 private:
  bool ReadRiffHeader();
  bool ReadFormatChunk();
  bool ReadDataChunk();
  size_t ReadFrames(uint8_t* out, size_t frames);

  WavChunkFormat m_chunkFormat{};
  int64_t m_dataOffset = 0;
  /// Where the chunks end: the file's size, or sooner where the RIFF header says so.
  int64_t m_end = 0;
  uint32_t m_nextFrame = 0;
  bool m_opened = false;
  bool m_loop = false;
  bool m_atEnd = false;
  ReadFileEndedCallback m_onEnded;  ///< Until it has been called.
};

}  // namespace HALVORAN_FORMAT
