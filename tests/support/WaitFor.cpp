#include "tests/support/WaitFor.h"

#include <uv.h>

#include <thread>

namespace support {

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

bool RunLoopUntil(const std::function<bool()>& condition) {
  // A loop without a referenced handle would not even look at the others.
  static uv_async_t keepAlive;
  [[maybe_unused]] static const int once = uv_async_init(uv_default_loop(), &keepAlive, nullptr);

  return WaitFor([&] {
    uv_run(uv_default_loop(), UV_RUN_NOWAIT);
    return condition();
  });
}

}  // namespace support
