#pragma once

#include <chrono>
#include <functional>

namespace support {

/// How long a test waits before it gives up. Only a failing test ever waits this long.
inline constexpr std::chrono::seconds kPatience{30};

/// Polls until `condition` holds; false when it does not within `patience`.
[[nodiscard]] bool WaitFor(const std::function<bool()>& condition,
                           std::chrono::milliseconds patience = kPatience);

/// The same while running the default libuv loop, as a host would.
[[nodiscard]] bool RunLoopUntil(const std::function<bool()>& condition);

}  // namespace support
