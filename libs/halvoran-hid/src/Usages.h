#pragma once

#include <cstdint>

/// The numbers of the HID Usage Tables that a headset has a use for.
namespace HALVORAN_HID::usages {

inline constexpr uint32_t kLedPage = 0x08;
inline constexpr uint32_t kMuteLight = 0x09;

inline constexpr uint32_t kTelephonyPage = 0x0B;
inline constexpr uint32_t kHookSwitch = 0x20;
inline constexpr uint32_t kFeature = 0x22;
inline constexpr uint32_t kDrop = 0x26;
inline constexpr uint32_t kPhoneMute = 0x2F;

inline constexpr uint32_t kConsumerPage = 0x0C;
inline constexpr uint32_t kVolumeIncrement = 0xE9;
inline constexpr uint32_t kVolumeDecrement = 0xEA;

inline constexpr uint32_t kVendorPage = 0xFF00;
inline constexpr uint32_t kVendorState = 0x00;
inline constexpr uint32_t kVendorStateMuted = 2;  ///< A value of `kVendorState`.

}  // namespace HALVORAN_HID::usages
