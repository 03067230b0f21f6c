/*
 * Runs a block at once on the main thread or posts it there; an empty block is dropped, even with
 * `sync`.
 */
#include "libs/halvoran-common/src/DispatchQueue.h"

#include <future>
#include <memory>

#include "platform/main-queue/include/MainQueue.h"

namespace HALVORAN_COMMON {

void GCD::DispatchTaskToMainThread(std::function<void()> block, bool sync) {
  if (!block) return;
  if (platform::main_queue::IsMainThread()) {
    block();
  } else if (sync) {
    // A `packaged_task` cannot be copied but a `std::function` must be, hence the shared pointer.
    // Its future also brings an exception from the block back to the waiting caller.
    const auto task = std::make_shared<std::packaged_task<void()>>(std::move(block));
    std::future<void> done = task->get_future();
    platform::main_queue::Post([task] { (*task)(); });
    done.get();
  } else {
    platform::main_queue::Post(std::move(block));
  }
}

}  // namespace HALVORAN_COMMON
