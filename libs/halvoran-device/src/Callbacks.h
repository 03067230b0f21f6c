#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "libs/halvoran-device/src/DeviceInfo.h"

// What a consumer hands to the device object. An empty callback is never called.

namespace HALVORAN_DEVICE {

/// `previous` and `current` are the whole list before and after the change.
using DeviceListCallback =
    std::function<void(const std::vector<DeviceInfo>& changed, const std::vector<DeviceInfo>& previous,
                       const std::vector<DeviceInfo>& current)>;
using VolumeCallback = std::function<void(int volume)>;

/// Lends one I420 picture. A card's first call has no data and only announces the size.
using VideoFrameCallback =
    std::function<void(const void* i420, int width, int height, unsigned long long timestamp)>;

// Sound comes and goes in blocks of 10 ms of interleaved 16-bit samples.

/// Precedes the first block of each recording.
using StreamFormatCallback = std::function<void(int sampleRate, unsigned channels, unsigned bitsPerSample)>;
using RecordingDataCallback = std::function<int(const void* data, size_t frames)>;
/// Answers the frames filled. The rest is silence.
using PlayoutDataCallback = std::function<int(void* buffer, size_t frames)>;
using CardAudioCallback =
    std::function<void(const void* data, unsigned sampleRate, unsigned bitsPerSample, unsigned channels)>;

// A hook applies a change in the consumer's own way, and answers whether that succeeded.
using SetDeviceHook = std::function<bool(const std::string& deviceId)>;
using SetVolumeHook = std::function<bool(int volume)>;

using PermissionCallback = std::function<void(bool granted)>;

}  // namespace HALVORAN_DEVICE
