#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "addons/halvoran-vireo/src/frames/FrameMemory.h"
#include "libs/halvoran-shm/src/SharedFrame.h"
#include "libs/halvoran-shm/src/Shm.h"
#include "platform/base/include/Mutex.h"

namespace HALVORAN_VIREO::slots {

using HALVORAN_SHM::frameHelpers::I420Frame;

/// The most that one stream's region may reserve in shared memory, all its buffers together: 8K in one
/// buffer, 4K in five, 1080p in sixteen. A peer decides the size of its pictures, so it is bounded here.
inline constexpr uint64_t kMaxStreamBytes = uint64_t{64} << 20;

/// The writer of one stream's region. The first frame creates the region, which is never resized and goes
/// with the slot.
///
/// Any thread. Copies into the region take the slot's own lock, one at a time; the other calls do not wait
/// for a copy. Whoever copies holds the slot by a shared pointer, so the slot may be dropped meanwhile.
class RegionSlot {
 public:
  enum class Result {
    kWritten,
    /// The region could not be created, or the frame is malformed.
    kFailed,
    /// The frame needs a larger region, and so a new slot.
    kOutgrown,
    /// Somebody cut the region short under the copy, so the stream needs a new slot too.
    kCutShort,
    /// The slot has taken a frame in this tick already.
    kTaken,
    /// The slot is on its way out and takes no more frames.
    kWithdrawn,
  };

  /// The names that slots of this process have taken; the last part of a name is this count, enciphered.
  static inline constinit std::atomic<uint64_t> m_incrementCounter = 0;

  /// The region will have `bufferNumber` buffers (at least one) of `capacity` bytes, or of as many as the
  /// first frame needs; fewer buffers where they would reserve more than `kMaxStreamBytes`, or more than is
  /// left of `memory`, which the region draws on while it lasts.
  RegionSlot(const std::string& sid, const std::string& serverName, uint64_t capacity, uint64_t bufferNumber,
             FrameMemory& memory = FrameMemory::ForProcess());
  ~RegionSlot();
  RegionSlot(const RegionSlot&) = delete;
  RegionSlot& operator=(const RegionSlot&) = delete;

  /// Copies `frame` into the next buffer in turn, if the slot has not taken a frame in this tick. A frame
  /// that fails leaves the tick's frame to come.
  Result Update(const I420Frame& frame, bool encrypt) EXCLUDES(m_mutex);

  /// Begins a tick: the slot takes one more frame.
  void ClearWritten() { m_written.store(false, std::memory_order_relaxed); }

  /// From now on the slot takes no frame. A copy that has begun ends first, on its thread. True for the call
  /// that withdrew it.
  bool Withdraw() { return !m_withdrawn.exchange(true, std::memory_order_relaxed); }

  std::string Name() const EXCLUDES(m_mutex);
  int64_t BufferSize() const EXCLUDES(m_mutex);
  /// Once the region exists.
  int64_t BufferNumber() const EXCLUDES(m_mutex);

 private:
  Result Write(const I420Frame& frame, bool encrypt) REQUIRES(m_mutex);
  /// Takes as many buffers as stay under `kMaxStreamBytes` and fit in what is left of the process's frame
  /// memory, and reserves them there; false when not even one does.
  bool FitUnderCap(uint64_t bufferSize) REQUIRES(m_mutex);
  /// Under a fresh name each time the name turns out to be taken.
  bool CreateRegion(uint64_t size) REQUIRES(m_mutex);

  const std::string m_sid;
  const std::string m_serverName;
  const uint64_t m_capacity;
  FrameMemory& m_memory;

  mutable platform::Mutex m_mutex;  ///< Held for a copy, and for what it changes.
  std::string m_name GUARDED_BY(m_mutex);
  uint64_t m_bufferNumber GUARDED_BY(m_mutex);
  std::unique_ptr<HALVORAN_SHM::Shm> m_region GUARDED_BY(m_mutex);
  uint64_t m_bufferSize GUARDED_BY(m_mutex) = 0;
  uint64_t m_frameCounter GUARDED_BY(m_mutex) = 0;
  uint64_t m_reservedBytes GUARDED_BY(m_mutex) = 0;  ///< Of `m_memory`.

  // Set under `m_mutex`, cleared without it: a tick need not wait for a copy.
  std::atomic<bool> m_written = false;  ///< Since the tick began.
  std::atomic<bool> m_withdrawn = false;
};

}  // namespace HALVORAN_VIREO::slots
