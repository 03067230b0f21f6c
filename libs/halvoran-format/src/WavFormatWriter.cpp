/*
 * Writes a WAV file whose header is finished last. OpenFile writes a header with both sizes at 0,
 * SetFrameData appends samples and counts the frames, and CloseFile goes back to fill in the sizes
 * from that count. Samples not yet interleaved are put in order, and converted if need be, before
 * they are written.
 */
#include "libs/halvoran-format/src/WavFormatWriter.h"

#include <cstddef>

#include "libs/halvoran-format/src/Log.h"
#include "libs/halvoran-format/src/Riff.h"
#include "platform/base/include/OwnFolder.h"

namespace HALVORAN_FORMAT {
namespace {

// Written to the file byte for byte, so the order of the members is the layout of the file.
struct FileHeader {
  RiffHeader riff;
  WavChunkFormat format;
  ChunkHeader data;
};
static_assert(sizeof(FileHeader) == 44);

/// What the RIFF chunk holds besides the samples.
constexpr uint32_t kRiffOverhead = sizeof(FileHeader) - sizeof(ChunkHeader);

// Leaves both sizes at 0, which the reader takes as a file that was not closed. For 48000 Hz, two
// channels and 16 bits, the byte rate is 48000 * 2 * 2 = 192000 and the block is 4 bytes.
FileHeader MakeHeader(uint16_t channels, uint32_t sampleRate, WavSampleFormat sampleFormat) {
  const auto sampleSize = static_cast<uint16_t>(sampleFormat);
  return {
      .riff = {.chunk = {.id = {'R', 'I', 'F', 'F'}}, .form = {'W', 'A', 'V', 'E'}},
      .format = {.chunkId = {'f', 'm', 't', ' '},
                 .chunkSize = kFormatBodySize,
                 .audioFormat = sampleFormat == WavSampleFormat::kFloat32 ? kFloatFormat : kPcmFormat,
                 .channels = channels,
                 .sampleRate = sampleRate,
                 .byteRate = sampleRate * channels * sampleSize,
                 .blockAlign = static_cast<uint16_t>(channels * sampleSize),
                 .bitsPerSample = static_cast<uint16_t>(sampleSize * 8)},
      .data = {.id = {'d', 'a', 't', 'a'}},
  };
}

// Overwrites a chunk's size in place: the data chunk begins at byte 36, so its size goes to byte
// 40.
void WriteSize(std::FILE* file, off_t chunkOffset, uint32_t size) {
  if (fseeko(file, chunkOffset + off_t{offsetof(ChunkHeader, size)}, SEEK_SET) == 0) {
    std::fwrite(&size, sizeof size, 1, file);
  }
}

// An enum can hold a number outside its list; such a format would give a wrong frame size or
// layout.
bool IsKnown(WavSampleFormat sampleFormat, WavChannelFormat channelFormat) {
  return (sampleFormat == WavSampleFormat::kInt16 || sampleFormat == WavSampleFormat::kFloat32) &&
         channelFormat >= WavChannelFormat::kInterleaved &&
         channelFormat <= WavChannelFormat::kSeparateBuffers;
}

}  // namespace

WavFormatWriter::~WavFormatWriter() {
  const auto scope = kLog.Scope();
  CloseFile();
}

int WavFormatWriter::OpenFile(const char* path, int16_t channels, int32_t sampleRate,
                              WavSampleFormat sampleFormat, WavChannelFormat channelFormat) {
  const auto scope = kLog.Scope();
  if (!path || channels <= 0) return -1;
  kLog.Info("open : {}", path);
  if (m_file) CloseFile();

  const FileHeader header = MakeHeader(channels, sampleRate, sampleFormat);
  // A recording holds what the user said: it is written only as a file of ours alone, in a folder of ours.
  if (platform::UniqueFd fd = platform::OpenOwnFileIn(path, O_WRONLY | O_CREAT | O_TRUNC)) {
    // The stream takes over the descriptor only if fdopen succeeds; until the release, fd still
    // closes it. The file was already emptied by O_TRUNC, as fdopen does not truncate.
    m_file.reset(fdopen(fd.Get(), "we"));
    if (m_file) static_cast<void>(fd.Release());
  }
  if (!m_file || std::fwrite(&header, sizeof header, 1, m_file.get()) != 1 ||
      std::fflush(m_file.get()) != 0) {
    kLog.Error("open file failed");
    m_file.reset();
    return -1;
  }
  m_channels = channels;
  m_frames = 0;
  m_sampleFormat = sampleFormat;
  m_channelFormat = channelFormat;
  return 0;
}

void WavFormatWriter::CloseFile() {
  const auto scope = kLog.Scope();
  if (!m_file) {
    kLog.Info("WavFormatWriter::CloseFile, closed already");
    return;
  }
  // Fits 32 bits, even with the overhead added, because SetFrameData refuses frames beyond that.
  // Samples have 2 or 4 bytes, so the size is even and needs no pad byte.
  const auto dataSize = static_cast<uint32_t>(m_frames * FrameSize());
  WriteSize(m_file.get(), offsetof(FileHeader, riff), dataSize + kRiffOverhead);
  WriteSize(m_file.get(), offsetof(FileHeader, data), dataSize);
  m_file.reset();
}

// Takes a number of frames but answers a number of samples: 480 stereo frames give 960. A block
// that does not fit is refused whole, with 0.
size_t WavFormatWriter::SetFrameData(const uint8_t* data, size_t frames) {
  if (!m_file || !IsKnown(m_sampleFormat, m_channelFormat)) return 0;
  const size_t room =
      (UINT32_MAX - kRiffOverhead) / FrameSize() - m_frames;  // The header's sizes end at 4 GB.
  if (frames == 0 || frames > room) return 0;

  std::vector<uint8_t> interleaved;
  if (m_channelFormat != WavChannelFormat::kInterleaved) {
    interleaved = Interleave(data, frames);
    data = interleaved.data();
  }
  const size_t written = std::fwrite(data, FrameSize(), frames, m_file.get());
  m_frames += written;
  return written * m_channels;
}

// The input is 32-bit float whatever the file holds, whereas data that comes interleaved is
// written as it is and must already have the file's format.
std::vector<uint8_t> WavFormatWriter::Interleave(const uint8_t* data, size_t frames) const {
  const auto sampleSize = static_cast<size_t>(m_sampleFormat);
  std::vector<uint8_t> interleaved(frames * FrameSize());
  for (int channel = 0; channel < m_channels; ++channel) {
    // In a planar block of 480 frames, channel 1 begins at byte 1 * 480 * 4 = 1920.
    const uint8_t* in = m_channelFormat == WavChannelFormat::kPlanar
                            ? data + channel * frames * sizeof(float)
                            : reinterpret_cast<const uint8_t* const*>(data)[channel];
    for (size_t frame = 0; frame < frames; ++frame, in += sizeof(float)) {
      // With two channels of 16 bits, frame 3 of channel 1 goes to byte 3 * 4 + 1 * 2 = 14.
      uint8_t* const out = &interleaved[frame * FrameSize() + channel * sampleSize];
      if (m_sampleFormat == WavSampleFormat::kInt16) {
        const int16_t sample = FloatToInt16(in);
        std::memcpy(out, &sample, sizeof sample);
      } else {
        std::memcpy(out, in, sizeof(float));
      }
    }
  }
  return interleaved;
}

}  // namespace HALVORAN_FORMAT
