#pragma once

#include <cstdint>
#include <optional>
#include <span>

/// The format of a frame region, and the hand-over between its writer and its readers.
///
/// A region is a row of equal buffers, which the writer fills in turn. Each holds a header and then
/// the Y, U and V planes of one I420 frame, without gaps. The processes share no lock: the header's
/// state and frame id order the hand-over, as in a sequence lock.
namespace HALVORAN_SHM::frameHelpers {

enum FrameState : uint32_t {
  kNeverWritten = 0,
  kBeingWritten = 1,
  kComplete = 2,
};

/// Type and rotation are the engine's values, passed through. Strides are bytes per row.
struct FrameFormat {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t type = 0;
  uint32_t rotation = 0;
  uint32_t yStride = 0;
  uint32_t uStride = 0;
  uint32_t vStride = 0;

  bool operator==(const FrameFormat&) const = default;
};

/// Ten little-endian words at the start of every buffer.
struct SharedFrameHeader {
  uint32_t frameId = 0;
  uint32_t state = kNeverWritten;
  uint32_t scrambled = 0;
  FrameFormat format;
};

/// A frame whose planes belong to the caller.
struct I420Frame {
  FrameFormat format;
  const uint8_t* y = nullptr;
  const uint8_t* u = nullptr;
  const uint8_t* v = nullptr;
};

/// The bytes that a frame takes in a buffer, with its header. Nothing for a format that no frame
/// can have: no width or no height, rows narrower than the picture or than half of it rounded up,
/// or a plane whose size overflows 32 bits.
std::optional<uint64_t> FrameSize(const FrameFormat& format);

/// The most buffers that a region may have. A reader takes the newest frame and has all the others' time
/// to copy it, so more would only hold memory: every byte of a region is reserved when it is made.
inline constexpr uint64_t kMaxBufferNumber = 16;

/// The size of a region. It saturates, so numbers that make no sense, and more buffers than
/// `kMaxBufferNumber`, give a region that can be neither created nor opened.
uint64_t RegionSize(uint64_t bufferSize, uint64_t bufferNumber);

/// Writes `frame` into `buffer`, which must hold its `FrameSize`. One thread at a time per buffer.
///
/// False when the region was cut short under the copy (see `TouchGuarded`): the frame is then not complete.
bool CopyVideoFrame(std::span<uint8_t> buffer, uint32_t frameId, const I420Frame& frame, bool encrypt);

enum class ReadStatus {
  kCopied,
  /// Nothing has been written yet, or the writer is at work on the frame.
  kIncomplete,
  /// The header describes a frame that cannot exist, or that one of the two buffers cannot hold.
  kDoesNotFit,
  /// The region is shorter than its mapping: somebody cut it short.
  kCutShort,
};

struct ReadResult {
  ReadStatus status;
  SharedFrameHeader header;
};

/// Copies the newest complete frame of `region` into `out`: its header as it stood, then its planes,
/// unscrambled. Nothing in the region is trusted.
///
/// A frame that the writer touched during the copy is refused, and so is one of a region that was cut
/// short under it. Either has spoilt the planes in `out` by then, so the header there is left saying
/// `kBeingWritten`. Other failures leave the planes alone.
ReadResult ReadFrame(std::span<const uint8_t> region, uint64_t bufferSize, std::span<uint8_t> out);

}  // namespace HALVORAN_SHM::frameHelpers
