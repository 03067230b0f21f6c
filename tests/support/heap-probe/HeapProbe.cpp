// An addon that tells what the process's allocator holds, so that a soak can tell memory that is still in use
// from memory that the allocator keeps for later.

#include <malloc.h>

#include <cstdint>

#include "libs/nectra/src/Exports.h"

namespace {

/// The bytes of all blocks that are allocated and not yet freed, in every arena and mapped on their own.
int64_t bytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

/// The bytes that the allocator has taken from the system, free blocks included.
int64_t bytesHeld() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.arena + info.hblkhd);
}

void AddExports(nectra::Exports& exports) {
  exports.Add<&bytesInUse>("bytesInUse");
  exports.Add<&bytesHeld>("bytesHeld");
}

}  // namespace

NECTRA_MODULE(AddExports)
