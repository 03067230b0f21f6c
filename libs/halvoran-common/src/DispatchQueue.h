#pragma once

#include <functional>

namespace HALVORAN_COMMON {

class GCD {
 public:
  /// Runs `block` on the main thread: in place when called there, otherwise through the main queue, waiting
  /// for it if `sync`. Only a thread that the main thread never waits for may ask for `sync`.
  static void DispatchTaskToMainThread(std::function<void()> block, bool sync);
};

}  // namespace HALVORAN_COMMON
