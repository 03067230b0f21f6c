#pragma once

#include <cstdint>

/// From the `keyCode` of a JavaScript keyboard event to the macOS virtual key code of the same physical key.
namespace HALVORAN_COMMON::KeycodeConverter {

constexpr int InvalidNativeKeycode() { return 0xFFFF; }

/// Knows the main block, the left-hand modifiers and the arrows. Any other key gives the invalid code.
int DomCodeToNativeKeycode(uint32_t domCode);

}  // namespace HALVORAN_COMMON::KeycodeConverter
