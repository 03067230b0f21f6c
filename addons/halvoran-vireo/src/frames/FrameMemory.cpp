#include "addons/halvoran-vireo/src/frames/FrameMemory.h"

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

}  // namespace HALVORAN_VIREO::slots
