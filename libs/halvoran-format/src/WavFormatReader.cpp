#include "libs/halvoran-format/src/WavFormatReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <optional>
#include <utility>

#include "libs/halvoran-format/src/Log.h"
#include "libs/halvoran-format/src/Riff.h"
#include "platform/base/include/UniqueFd.h"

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

/// Real files hold a few chunks of their own (a list, a fact, a padding) before the ones we read; a file
/// made of nothing but chunks would otherwise be walked for minutes.
constexpr int kMaxChunksBefore = 64;

/// Walks the chunks up to the next one with `id`, which begins before `end`, and stops at its body. Every
/// chunk skipped on the way lies wholly before `end`.
std::optional<ChunkHeader> FindChunk(std::FILE* file, std::string_view id, int64_t end) {
  ChunkHeader chunk{};
  for (int skipped = 0; ftello(file) < end && Read(file, chunk); ++skipped) {
    if (IsTag(chunk.id, id)) return chunk;
    const int64_t body = ftello(file);
    if (skipped == kMaxChunksBefore) {
      kLog.Error("refused: more than {} chunks before \"{}\"", kMaxChunksBefore, id);
      break;
    }
    if (body + PaddedSize(chunk.size) > end) {
      kLog.Error("refused: a chunk of {} bytes at {} runs past the end at {}", chunk.size, body, end);
      break;
    }
    if (fseeko(file, body + PaddedSize(chunk.size), SEEK_SET) != 0) break;
  }
  return std::nullopt;
}

/// Opens a regular file for reading without waiting on it: a path swapped for a pipe would otherwise
/// wait for a writer, on the JavaScript thread. Answers the file and its size.
std::pair<std::FILE*, int64_t> OpenRegularFile(const char* path) {
  platform::UniqueFd fd(open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat status {};
  if (!fd || fstat(fd.Get(), &status) != 0 || !S_ISREG(status.st_mode)) return {nullptr, 0};
  std::FILE* const file = fdopen(fd.Get(), "rb");
  if (file) static_cast<void>(fd.Release());
  return {file, status.st_size};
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
  const auto [file, size] = OpenRegularFile(path);
  m_file.reset(file);
  m_end = size;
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
  // A writer that never closed its file left the size at 0; any other size ends the chunks.
  if (header.chunk.size >= sizeof header.form) {
    m_end = std::min(m_end, int64_t{sizeof header.chunk} + header.chunk.size);
  }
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
  const auto chunk = FindChunk(file, "fmt ", m_end);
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
  const auto chunk = FindChunk(m_file.get(), "data", m_end);
  if (!chunk) {
    kLog.Error("read data chunk failed !");
    return false;
  }
  m_dataOffset = ftello(m_file.get());
  kLog.Info("read data chunk completed");
  // A writer that never closed its file left the size at 0: the samples run to the end of the file.
  const int64_t toEnd = std::clamp<int64_t>(m_end - m_dataOffset, 0, UINT32_MAX);
  const size_t frameSize = FrameSize();
  if (frameSize == 0) return false;  // The format chunk has refused such a file already.
  m_frames =
      static_cast<uint32_t>((chunk->size == 0 ? static_cast<uint32_t>(toEnd) : chunk->size) / frameSize);
  kLog.Info("total frames : {}", m_frames);
  return true;
}

size_t WavFormatReader::ReadFrames(uint8_t* out, size_t frames) {
  if (m_sampleFormat == WavSampleFormat::kInt16) return std::fread(out, FrameSize(), frames, m_file.get());
  return ReadFloats(m_file.get(), out, frames * m_channels) / m_channels;
}

}  // namespace HALVORAN_FORMAT
