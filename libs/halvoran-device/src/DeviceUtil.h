#pragma once

#include <string_view>
#include <vector>

#include "libs/halvoran-capturecard/src/IHalvoranCaptureCardManager.h"
#include "libs/halvoran-device/src/DeviceInfo.h"
#include "libs/halvoran-video/src/IVideoDeviceEngine.h"
#include "platform/audio/include/IAudioDeviceManager.h"

namespace HALVORAN_DEVICE::DeviceUtil {

// Each makes `out` the first `count` records of a library's array, up to that library's capacity.
// A null `list` leaves `out` alone.
void convertDevices(const HALVORAN_AUDIO::AudioDevice* list, DeviceType type, int count,
                    std::vector<DeviceInfo>& out);
void convertDevices(const HALVORAN_VIDEO::VideoDevice* list, DeviceType type, int count,
                    std::vector<DeviceInfo>& out);
void convertDevices(const HALVORAN_CAPTURECARD::CaptureCardDevice* list, DeviceType type, int count,
                    std::vector<DeviceInfo>& out);

// Each asks a library for its list. A failure is logged and leaves `out` alone.
bool listCameras(HALVORAN_VIDEO::IVideoDeviceEngine& engine, std::vector<DeviceInfo>& out);
bool listAudioDevices(HALVORAN_AUDIO::IAudioDeviceManager& manager, DeviceType type,
                      std::vector<DeviceInfo>& out);

/// Logs the ids and names on one line.
void printDevices(const std::vector<DeviceInfo>& list, std::string_view label);

/// How log lines write a type.
std::string_view typeName(DeviceType type);

}  // namespace HALVORAN_DEVICE::DeviceUtil
