#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "addons/halvoran-rtc-client/src/Records.h"
#include "libs/halvoran-shm/src/Shm.h"
#include "libs/nectra/src/RetainedBuffer.h"

namespace HALVORAN_RTC_CLIENT {

/// The numbers appear in the log.
enum FrameStatus : int {
  /// The Buffer is gone, or the region does not hold what it claims to.
  kUnusable = 1,
  kOpeningFailed = 2,
  kUpdating = 3,
  kCopied = 5,
};

/// The reader of one region. It keeps the stream's Buffer alive, and opens the region when the first frame is
/// wanted. JavaScript thread only.
class Slot {
 public:
  /// A Buffer shorter than `bufferSize` makes a slot that is never read, with a warning.
  explicit Slot(const ShareMemoryDiff& diff);

  /// Copies the region's newest complete frame into the Buffer, and describes it in `frame`.
  FrameStatus GetVideoFrame(VideoFrame& frame);

  /// Without its `buffer`.
  const ShareMemoryDiff& Diff() const { return m_diff; }

  bool IsValid() const { return m_valid; }
  /// For good: the slot lets its region and its Buffer go, and only a new region makes it valid again.
  void Invalidate();

 private:
  bool OpenRegion();
  FrameStatus ParseVideoFrame(std::span<uint8_t> buffer, VideoFrame& frame) const;

  ShareMemoryDiff m_diff;
  nectra::RetainedBuffer m_buffer;
  std::unique_ptr<HALVORAN_SHM::Shm> m_region;
  bool m_valid = true;
};

}  // namespace HALVORAN_RTC_CLIENT
