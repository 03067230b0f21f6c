#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "libs/halvoran-shm/src/SharedFrame.h"
#include "libs/halvoran-shm/src/Shm.h"

namespace HALVORAN_VIREO::slots {

using HALVORAN_SHM::frameHelpers::I420Frame;

/// The most that one stream's region may reserve in shared memory, all its buffers together: 8K in one
/// buffer, 4K in five, 1080p in sixteen. A peer decides the size of its pictures, so it is bounded here.
inline constexpr uint64_t kMaxStreamBytes = uint64_t{64} << 20;

/// The writer of one stream's region. The first frame creates the region, which is never resized and goes
/// with the slot. `VideoFrameSlots` serialises all calls.
class RegionSlot {
 public:
  enum class Result {
    kWritten,
    /// The region could not be created, or the frame is malformed.
    kFailed,
    /// The frame needs a larger region, and so a new slot.
    kOutgrown,
  };

  /// The region will have `bufferNumber` buffers (at least one) of `capacity` bytes, or of as many as the
  /// first frame needs; fewer buffers where they would reserve more than `kMaxStreamBytes`.
  RegionSlot(const std::string& sid, const std::string& serverName, uint64_t capacity, uint64_t bufferNumber);

  /// Copies `frame` into the next buffer in turn.
  Result Update(const I420Frame& frame, bool encrypt);

  const std::string& Name() const { return m_name; }
  int64_t BufferSize() const { return static_cast<int64_t>(m_bufferSize); }
  /// Once the region exists.
  int64_t BufferNumber() const { return static_cast<int64_t>(m_bufferNumber); }

 private:
  /// Takes as many buffers as stay under `kMaxStreamBytes`; false when not even one does.
  bool FitUnderCap(uint64_t bufferSize);
  bool CreateRegion(uint64_t size);

  const std::string m_sid;
  const std::string m_name;
  const uint64_t m_capacity;
  uint64_t m_bufferNumber;
  std::unique_ptr<HALVORAN_SHM::Shm> m_region;
  uint64_t m_bufferSize = 0;
  uint64_t m_frameCounter = 0;
};

}  // namespace HALVORAN_VIREO::slots
