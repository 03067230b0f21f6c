#pragma once

#include "platform/base/include/MemoryBound.h"

namespace HALVORAN_VIREO::slots {

/// The shared memory that the frame regions of one process reserve together. Every user of the machine draws
/// on it, and every participant of a meeting brings regions of their own, so the whole has a bound as each
/// region has. Any thread.
class FrameMemory : public platform::MemoryBound {
 public:
  /// The process's own, bounded by a quarter of the shared memory's size: more than a meeting ever needs.
  static FrameMemory& ForProcess();

  using MemoryBound::MemoryBound;
};

}  // namespace HALVORAN_VIREO::slots
