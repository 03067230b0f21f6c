/*
 * Copies one stream's frames in turn into equal buffers of a shared memory region. `Update` takes
 * the lock, claims the tick and hands over to `Write`, which on the first well-formed frame
 * settles the buffer size, reserves the memory and creates the region before it copies. A buffer
 * size of zero marks a slot that has no region yet. Once set, size and number of buffers stay as
 * they are, so a larger frame is turned away for the caller to replace the slot. The reservation
 * lasts until the slot is destroyed.
 */
#include "addons/halvoran-vireo/src/frames/RegionSlot.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "addons/halvoran-vireo/src/Log.h"
#include "addons/halvoran-vireo/src/frames/RegionName.h"
#include "libs/halvoran-common/src/Errors.h"
#include "libs/halvoran-log/src/Throttle.h"

namespace HALVORAN_VIREO::slots {

namespace frameHelpers = HALVORAN_SHM::frameHelpers;

namespace {

/// Names are not to be guessed, so one that is taken is a rare mishap, and the next is free.
constexpr int kNameAttempts = 3;

}  // namespace

// The name is drawn here, before any region exists. The atomic increment gives each slot a count
// of its own, starting at 1.
RegionSlot::RegionSlot(const std::string& sid, const std::string& serverName, uint64_t capacity,
                       uint64_t bufferNumber, FrameMemory& memory)
    : m_sid(sid),
      m_serverName(serverName),
      m_capacity(capacity),
      m_memory(memory),
      m_name(NewRegionName(sid, serverName, ++m_incrementCounter)),
      m_bufferNumber(bufferNumber) {}

RegionSlot::~RegionSlot() {
  const platform::MutexLock lock(m_mutex);
  // The region goes before its bytes are given back; the other way round, another slot could
  // reserve them while this region still took up the memory.
  m_region.reset();
  m_memory.Release(m_reservedBytes);
}

RegionSlot::Result RegionSlot::Update(const I420Frame& frame, bool encrypt) {
  const platform::MutexLock lock(m_mutex);
  if (m_withdrawn.load(std::memory_order_relaxed)) return Result::kWithdrawn;
  // Claimed before the copy, so that a tick that begins during it admits the next frame.
  if (m_written.exchange(true, std::memory_order_relaxed)) return Result::kTaken;
  const Result result = Write(frame, encrypt);
  if (result != Result::kWritten) m_written.store(false, std::memory_order_relaxed);
  return result;
}

std::string RegionSlot::Name() const {
  const platform::MutexLock lock(m_mutex);
  return m_name;
}

int64_t RegionSlot::BufferSize() const {
  const platform::MutexLock lock(m_mutex);
  return static_cast<int64_t>(m_bufferSize);
}

int64_t RegionSlot::BufferNumber() const {
  const platform::MutexLock lock(m_mutex);
  return static_cast<int64_t>(m_bufferNumber);
}

RegionSlot::Result RegionSlot::Write(const I420Frame& frame, bool encrypt) {
  // Empty when the format has no valid size, so it is tested before it is read.
  const std::optional needed = frameHelpers::FrameSize(frame.format);
  if (!needed || !frame.y || !frame.u || !frame.v) {
    if (static HALVORAN_LOG::Throttle throttle; throttle.Admit()) {
      kLog.Info("Update malformed frame - sid: {}, w: {}, h: {}", m_sid, frame.format.width,
                frame.format.height);
    }
    return Result::kFailed;
  }

  // True for the first frame, as the size is still zero, and for a frame that has outgrown the
  // region. Smaller frames reuse the buffers as they are.
  if (*needed > m_bufferSize) {
    const uint64_t bufferSize = std::max(*needed, m_capacity);
    // A stream whose region cannot be had tries again and again, so it says so only in the throttled lines of
    // the bounds and of the creation.
    if (!m_region && !FitUnderCap(bufferSize)) return Result::kFailed;
    // Computed after `FitUnderCap`, which may have lowered the number of buffers.
    const uint64_t total = frameHelpers::RegionSize(bufferSize, m_bufferNumber);
    if (!m_region && !CreateRegion(total)) {
      // The exchange leaves zero behind, so the destructor does not release the same bytes again.
      m_memory.Release(std::exchange(m_reservedBytes, 0));
      return Result::kFailed;
    }
    if (m_bufferSize == 0) {
      kLog.Info("CalculateCapacityByResolutions - capacity1: {}, capacity2: {}", *needed, m_capacity);
    }
    kLog.Info(
        "ReallocateMemory - sid: {}, cur buf size: {}, incoming buf size: {}, shouldAllocatedSizeForOneSlot: "
        "{} "
        "totalAllocatedSize: {}, bufferNumber: {}",
        m_sid, m_bufferSize, *needed, bufferSize, total, m_bufferNumber);
    // The region exists but is too small. Leaving before the assignment keeps `m_bufferSize` true
    // to the region as it was created.
    if (m_bufferSize > 0) return Result::kOutgrown;
    // Set only once the region exists, so a size above zero implies a region; the copy below
    // relies on that.
    m_bufferSize = bufferSize;
  }

  // With 3 buffers of 1000 bytes, frame 7 goes to buffer 7 % 3 = 1, at offset 1000. The index
  // comes from the full 64-bit count, so the turn is not upset when the 32-bit number passed to
  // the copy wraps.
  const auto buffer = m_region->Bytes().subspan(m_frameCounter % m_bufferNumber * m_bufferSize, m_bufferSize);
  if (!frameHelpers::CopyVideoFrame(buffer, static_cast<uint32_t>(m_frameCounter), frame, encrypt)) {
    if (static HALVORAN_LOG::Throttle throttle; throttle.Admit()) {
      kLog.Info("Update region cut short - sid: {}, path: {}", m_sid, m_name);
    }
    return Result::kCutShort;
  }
  // Advances only after a whole copy, so a failed one does not use up a buffer's turn.
  ++m_frameCounter;
  return Result::kWritten;
}

bool RegionSlot::FitUnderCap(uint64_t bufferSize) {
  // Buffers of 20,000,000 bytes fit 3 times into the 67,108,864 allowed, so 5 wanted become 3; one
  // buffer above the limit gives 0. `bufferSize` is never zero here, because `Write` calls only
  // when the frame needs more than the current size.
  const uint64_t fitting = std::min(m_bufferNumber, kMaxStreamBytes / bufferSize);
  uint64_t leftOut = 0;
  if (fitting != m_bufferNumber) {
    if (static HALVORAN_LOG::Throttle throttle; throttle.AdmitCounting(leftOut)) {
      kLog.Info(
          "Region cap reached - sid: {}, buf size: {}, bufferNumber: {}, taken: {}, cap: {}, left out: {}",
          m_sid, bufferSize, m_bufferNumber, fitting, kMaxStreamBytes, leftOut);
    }
  }
  const uint64_t reserved = fitting > 0 ? m_memory.Reserve(bufferSize, fitting) : 0;
  if (reserved != fitting) {
    if (static HALVORAN_LOG::Throttle throttle; throttle.AdmitCounting(leftOut)) {
      kLog.Info(
          "Frame memory cap reached - sid: {}, buf size: {}, bufferNumber: {}, taken: {}, reserved: {}, cap: "
          "{}, left out: {}",
          m_sid, bufferSize, fitting, reserved, m_memory.Reserved(), m_memory.Limit(), leftOut);
    }
  }
  // Overwrites the number asked for, since the region's size and the choice of buffer must both
  // follow what was granted.
  m_bufferNumber = reserved;
  m_reservedBytes = reserved * bufferSize;
  return reserved > 0;
}

bool RegionSlot::CreateRegion(uint64_t size) {
  for (int attempt = 1;; ++attempt) {
    auto region = std::make_unique<HALVORAN_SHM::Shm>(m_name, size);
    // The test below reads `errno`, so nothing that could change it may come between.
    const int result = region->CreateOrOpen(true);
    if (result == HALVORAN_SHM::kOk) {
      m_region = std::move(region);
      return true;
    }
    // Somebody else has the name: another user who got there first, or a leftover that is not ours to remove.
    const bool taken =
        result == HALVORAN_SHM::kCreationFailed && (errno == EEXIST || errno == EACCES || errno == EPERM);
    // A fresh name cures only a name that is taken; other errors end the loop at once. Three
    // attempts allow two renamings.
    if (!taken || attempt == kNameAttempts) {
      uint64_t leftOut = 0;
      if (static HALVORAN_LOG::Throttle throttle; throttle.AdmitCounting(leftOut)) {
        kLog.Info("create share memory failed! ret: {}, error message: {}, left out: {}", result,
                  HALVORAN_COMMON::GetLastErrorAsString(), leftOut);
      }
      return false;
    }
    if (static HALVORAN_LOG::Throttle throttle; throttle.Admit()) {
      kLog.Info("create share memory name taken, taking another - sid: {}, path: {}, error message: {}",
                m_sid, m_name, HALVORAN_COMMON::GetLastErrorAsString());
    }
    // `Name` may therefore change during the first frame, and is settled once that frame has been
    // written.
    m_name = NewRegionName(m_sid, m_serverName, ++m_incrementCounter);
  }
}

}  // namespace HALVORAN_VIREO::slots
