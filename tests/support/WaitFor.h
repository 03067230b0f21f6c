#pragma once

#include <chrono>
#include <functional>

namespace support {

/// How long a test waits before it gives up. Only a failing test ever waits this long.
inline constexpr std::chrono::seconds kPatience{30};

/// Polls until `condition` holds; false when it never does.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition);

/// The same while running the default libuv loop, as a host would.
[[nodiscard]] bool RunLoopUntil(const std::function<bool()>& condition);

}  // namespace support
