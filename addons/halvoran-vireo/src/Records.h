// The values that cross between JavaScript and this addon. index.d.ts says what each field means.
// Nothing here depends on Node.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libs/halvoran-log/src/LogLevel.h"
#include "libs/nectra/src/Record.h"

namespace HALVORAN_VIREO {

// Codes that belong to the engine kit. They pass through unchanged, so the addon names none of them.
enum class ClientRole : int32_t {};
/// A video profile of the engine kit. No call or event of this addon takes one yet.
enum class VideoProfileType : int32_t {};
enum class AudioProfileType : int32_t {};
enum class NetworkQuality : int32_t {};
enum class VireoVendorType : int32_t {};
enum class UserOfflineReason : int32_t {};
enum class StreamSubscribedState : int32_t {};
enum class ScaleMode : int32_t {};

enum class ShareStatus : int32_t { kStarted = 1, kPaused, kResumed, kStopped };
enum class SharePauseCause : int32_t { kNone = 1, kUser, kOffScreen, kMoving, kOtherDesktop };
enum class ShareIgnoreWindowType : int32_t { kWindow = 1, kProcess };
enum class ShareMemoryOperation : int32_t { kAdd, kRemove, kClearAll };
using HALVORAN_LOG::LogLevel;

NECTRA_RECORD(DeviceInfo, (std::string, deviceName), (std::string, deviceID));

NECTRA_RECORD(RTCStats, (int64_t, duration), (int64_t, txBytes), (int64_t, rxBytes), (int64_t, txKBitRate),
              (int64_t, rxKBitRate), (int64_t, txAudioKBitRate), (int64_t, rxAudioKBitRate),
              (int64_t, txVideoKBitRate), (int64_t, rxVideoKBitRate), (int64_t, userCount),
              (double, cpuAppUsage), (double, cpuTotalUsage));

NECTRA_RECORD(AudioVolumeChangeData, (std::string, uid), (int64_t, volume));

NECTRA_RECORD(ServerVideoFrame, (std::string, uid), (int64_t, width), (int64_t, height), (int64_t, yStride),
              (int64_t, uStride), (int64_t, vStride), (int64_t, type), (int64_t, rotation),
              (int64_t, bufferSize));

NECTRA_RECORD(StreamSubscribedConfig, (bool, subscribeVideo), (bool, subscribeAudio), (int64_t, videoIndex));

NECTRA_RECORD(DesktopInfo, (int64_t, id), (int64_t, handle), (int64_t, primary), (int64_t, x), (int64_t, y),
              (int64_t, width), (int64_t, height));

NECTRA_RECORD(WindowInfo, (int64_t, id), (int64_t, pid), (int64_t, handle), (std::string, application),
              (std::string, title), (int64_t, x), (int64_t, y), (int64_t, width), (int64_t, height),
              (std::string, icon));

NECTRA_RECORD(Dns, (std::string, domain), (std::string, ip));

NECTRA_RECORD(ShareIgnoredWindow, (ShareIgnoreWindowType, ignoreType),
              (nectra::CallScopedBuffer<char>, windowHandle), (int64_t, windowPid),
              (std::vector<std::string>, windowTitles));

NECTRA_RECORD(CaptureFrameResolutionLimit, (int64_t, maxResolutionWidth), (int64_t, maxResolutionHeight));

NECTRA_RECORD(Resolution, (int64_t, width), (int64_t, height), (int64_t, maxKbps), (int64_t, frameRate),
              (ScaleMode, scaleMode));

NECTRA_RECORD(ShareMemoryDiff, (std::string, sid), (std::string, uid), (int64_t, bufferSize),
              (bool, isScreen), (std::string, path), (int64_t, bufferNumber));

}  // namespace HALVORAN_VIREO
