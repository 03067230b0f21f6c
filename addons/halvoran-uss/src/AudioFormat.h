#pragma once

namespace HALVORAN_USS {

// What is played and recorded.
inline constexpr int kSampleRate = 48000;
inline constexpr int kChannels = 1;
inline constexpr int kBitsPerSample = 16;

}  // namespace HALVORAN_USS
