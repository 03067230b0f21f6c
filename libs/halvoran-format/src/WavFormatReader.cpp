#include "libs/halvoran-format/src/WavFormatReader.h"

#include <array>
#include <filesystem>
#include <optional>
#include <utility>

#include "libs/halvoran-format/src/Log.h"
#include "libs/halvoran-format/src/Riff.h"

namespace HALVORAN_FORMAT {
namespace {

/// What follows the usual body of an extensible "fmt " chunk, as far as we need it.
struct FormatExtension {
  uint16_t size;
  uint16_t validBitsPerSample;
  uint32_t channelMask;
  uint32_t audioFormat;
};

bool Read(std::FILE* file, auto& value) { return std::fread(&value, sizeof value, 1, file) == 1; }

int64_t PaddedSize(uint32_t size) { return int64_t{size} + size % 2; }

/// Walks the chunks up to the next one with `id`, and stops at its body.
std::optional<ChunkHeader> FindChunk(std::FILE* file, std::string_view id) {
  for (ChunkHeader chunk{}; Read(file, chunk);) {
    if (IsTag(chunk.id, id)) return chunk;
    if (fseeko(file, PaddedSize(chunk.size), SEEK_CUR) != 0) break;
  }
  return std::nullopt;
}

/// From the position to the end of the file, up to what a chunk's size can hold. The position stays.
uint32_t BytesToEnd(std::FILE* file) {
  const int64_t position = ftello(file);
  if (position < 0 || fseeko(file, 0, SEEK_END) != 0) return 0;
  const int64_t end = ftello(file);
  fseeko(file, position, SEEK_SET);
  return static_cast<uint32_t>(std::clamp<int64_t>(end - position, 0, UINT32_MAX));
}

std::optional<WavSampleFormat> SampleFormatOf(uint32_t audioFormat, uint16_t bitsPerSample) {
  if (audioFormat == kPcmFormat && bitsPerSample == 16) return WavSampleFormat::kInt16;
  if (audioFormat == kFloatFormat && bitsPerSample == 32) return WavSampleFormat::kFloat32;
  return std::nullopt;
}

/// Reads up to `count` floats as 16-bit samples, and answers how many.
size_t ReadFloats(std::FILE* file, uint8_t* out, size_t count) {
  size_t done = 0;
  for (std::array<uint8_t, sizeof(float)> bytes{}; done < count && Read(file, bytes); ++done) {
    const int16_t sample = FloatToInt16(bytes.data());
    std::memcpy(out + done * sizeof sample, &sample, sizeof sample);
  }
  return done;
}

}  // namespace

WavFormatReader::~WavFormatReader() {
  const auto scope = kLog.Scope();
  CloseFile();
}

int WavFormatReader::OpenFile(const char* path, ReadFileEndedCallback onEnded) {
  const auto scope = kLog.Scope();
  if (!path) return -1;
  kLog.Info("open : {}", path);
  CloseFile();
  // Opening a pipe would wait for its writer, on the JavaScript thread.
  if (std::error_code ignored; std::filesystem::is_regular_file(path, ignored)) {
    m_file.reset(std::fopen(path, "rbe"));
  }
  if (!m_file) {
    kLog.Warning("read file failed: fd is NULL");
    return -1;
  }
  if (!ReadRiffHeader() || !ReadFormatChunk() || !ReadDataChunk()) return -1;

  m_opened = true;
  m_nextFrame = 0;
  m_atEnd = false;
  m_onEnded = std::move(onEnded);
  return 0;
}

void WavFormatReader::CloseFile() {
  const auto scope = kLog.Scope("void HALVORAN_FORMAT::WavFormatReader::CloseFile()");
  if (!m_file) kLog.Info("WavFormatReader::CloseFile, closed already");
  m_file.reset();
  m_opened = false;
  m_onEnded = nullptr;
}

size_t WavFormatReader::GetNextFrameData(uint8_t* out, size_t frames) {
  if (!m_opened) {
    kLog.Warning("{}", m_file ? "file is not opened !" : "fd is NULL !");
    return 0;
  }
  if (m_atEnd && !m_loop) {
    if (const auto onEnded = std::exchange(m_onEnded, nullptr)) onEnded();
    return 0;
  }
  if (m_atEnd) {
    fseeko(m_file.get(), m_dataOffset, SEEK_SET);
    m_nextFrame = 0;
  }

  const size_t delivered = ReadFrames(out, std::min<size_t>(frames, m_frames - m_nextFrame));
  const size_t frameSize = m_channels * sizeof(int16_t);
  std::fill(out + delivered * frameSize, out + frames * frameSize, 0);
  m_nextFrame += delivered;
  m_atEnd = delivered < frames;
  return delivered;
}

bool WavFormatReader::ReadRiffHeader() {
  kLog.Info("read head");
  RiffHeader header{};
  Read(m_file.get(), header);
  if (!IsTag(header.chunk.id, "RIFF")) {
    kLog.Error("cann't find RIFF");
    return false;
  }
  if (!IsTag(header.form, "WAVE")) {
    kLog.Error("can't find WAVE");
    return false;
  }
  return true;
}

bool WavFormatReader::ReadFormatChunk() {
  kLog.Info("read fmt chunk");
  std::FILE* const file = m_file.get();
  const auto chunk = FindChunk(file, "fmt ");
  if (!chunk) {
    kLog.Error("read fmt chunk failed !");
    return false;
  }
  const int64_t body = ftello(file);
  if (chunk->size < kFormatBodySize || fseeko(file, body - int64_t{sizeof(ChunkHeader)}, SEEK_SET) != 0 ||
      !Read(file, m_chunkFormat)) {
    kLog.Error("can't find fmt chunk");
    return false;
  }

  FormatExtension extension{.audioFormat = m_chunkFormat.audioFormat};
  if (m_chunkFormat.audioFormat == kExtensibleFormat && chunk->size >= kFormatBodySize + sizeof extension) {
    Read(file, extension);
  }
  const auto sampleFormat = SampleFormatOf(extension.audioFormat, m_chunkFormat.bitsPerSample);
  m_channels = static_cast<int16_t>(m_chunkFormat.channels);
  if (!sampleFormat || m_channels <= 0 || m_chunkFormat.sampleRate == 0) {
    kLog.Error("unsupported format : {}, {} bits, {} channels, {} Hz", extension.audioFormat,
               m_chunkFormat.bitsPerSample, m_chunkFormat.channels, m_chunkFormat.sampleRate);
    return false;
  }
  m_sampleFormat = *sampleFormat;
  return fseeko(file, body + PaddedSize(chunk->size), SEEK_SET) == 0;
}

bool WavFormatReader::ReadDataChunk() {
  kLog.Info("read data chunk");
  const auto chunk = FindChunk(m_file.get(), "data");
  if (!chunk) {
    kLog.Error("read data chunk failed !");
    return false;
  }
  m_dataOffset = ftello(m_file.get());
  kLog.Info("read data chunk completed");
  // A writer that never closed its file left the size at 0: the samples run to the end of the file.
  m_frames = (chunk->size == 0 ? BytesToEnd(m_file.get()) : chunk->size) / FrameSize();
  kLog.Info("total frames : {}", m_frames);
  return true;
}

size_t WavFormatReader::ReadFrames(uint8_t* out, size_t frames) {
  if (m_sampleFormat == WavSampleFormat::kInt16) return std::fread(out, FrameSize(), frames, m_file.get());
  return ReadFloats(m_file.get(), out, frames * m_channels) / m_channels;
}

}  // namespace HALVORAN_FORMAT
