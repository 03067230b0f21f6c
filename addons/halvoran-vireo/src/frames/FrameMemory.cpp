#include "addons/halvoran-vireo/src/frames/FrameMemory.h"

#include <algorithm>

#include "libs/halvoran-shm/src/Shm.h"

namespace HALVORAN_VIREO::slots {
namespace {

/// Where the size of the shared memory cannot be had.
constexpr uint64_t kFallbackLimit = uint64_t{1} << 30;

uint64_t DefaultLimit() {
  const uint64_t size = HALVORAN_SHM::Shm::SpaceInAll();
  return size > 0 ? size / 4 : kFallbackLimit;
}

}  // namespace

FrameMemory& FrameMemory::ForProcess() {
  // Never destroyed, as a singleton: frame threads may run on while the process exits.
  static FrameMemory* const memory = new FrameMemory(DefaultLimit());
  return *memory;
}

uint64_t FrameMemory::Reserve(uint64_t bufferSize, uint64_t bufferNumber) {
  if (bufferSize == 0) return 0;
  uint64_t reserved = m_reserved;
  uint64_t taken = 0;
  do {
    taken = std::min(bufferNumber, (m_limit - std::min(reserved, m_limit)) / bufferSize);
  } while (taken > 0 && !m_reserved.compare_exchange_weak(reserved, reserved + taken * bufferSize));
  return taken;
}

}  // namespace HALVORAN_VIREO::slots
