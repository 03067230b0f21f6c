#pragma once

#include <array>
#include <cstdint>

namespace support {

/// The report descriptor of an emulated headset, in hex: its input 1 holds the hook switch and the mute
/// button.
inline constexpr char kHeadsetDescriptor[] =
    "050B0905A10115002501"
    "8501750195020920092F810295068103"
    "0508850395010917910295079103"
    "85049503091809200909910295059103"
    "0600FF8505257F7508950109008102C0";

/// Input reports of that headset.
inline constexpr std::array<uint8_t, 2> kHeadsetMuted{1, 0b10};
inline constexpr std::array<uint8_t, 2> kHeadsetUnmuted{1, 0};

}  // namespace support
