// An addon that tells what the process's allocator holds, so that a soak can tell memory that is still in use
// from memory that the allocator keeps for later.

#include <malloc.h>

#include <cstddef>
#include <cstdint>

#include "libs/nectra/src/Exports.h"

#if defined(__SANITIZE_ADDRESS__)
// From AddressSanitizer's runtime, which has no header for them here.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#endif

namespace {

// `bytesInUse`: the bytes of all blocks that are allocated and not yet freed, in every arena and mapped on
// their own. `bytesHeld`: the bytes that the allocator has taken from the system, free blocks included.

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own allocator takes the place of malloc's.
int64_t bytesInUse() { return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes()); }
int64_t bytesHeld() { return static_cast<int64_t>(__sanitizer_get_heap_size()); }
#else
int64_t bytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

int64_t bytesHeld() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.arena + info.hblkhd);
}
#endif

void AddExports(nectra::Exports& exports) {
  exports.Add<&bytesInUse>("bytesInUse");
  exports.Add<&bytesHeld>("bytesHeld");
}

}  // namespace

NECTRA_MODULE(AddExports)
